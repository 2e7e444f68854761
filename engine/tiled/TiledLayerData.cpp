/*
 * Turns the text of a tile layer into 32-bit gids, reporting problems as returned strings.
 * DecodeTiledLayerData picks the route: CSV text is parsed straight into gids, while base64 text
 * becomes bytes, is inflated if compressed, and is then assembled four bytes per gid. No state
 * outlives a call, and each stage runs only if the one before it returned an empty string.
 */
#include "engine/tiled/TiledLayerData.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// With atLeast, `got` is the point where counting stopped, not a total, hence "more than".
std::string CountMismatch(std::size_t got, std::size_t expected, bool atLeast) {
    return "layer data holds " + std::string(atLeast ? "more than " : "") + std::to_string(got) +
           " tiles, the layer has " + std::to_string(expected);
}

// Bytes are reported as tiles only when they divide evenly: 48 bytes reads as 12 tiles, while 50
// is reported as a byte count.
std::string ByteMismatch(std::size_t bytes, std::size_t expected) {
    if (bytes % 4 != 0)
        return "layer data is " + std::to_string(bytes) +
               " bytes long, not a whole number of tiles (the layer has " +
               std::to_string(expected) + ")";
    return CountMismatch(bytes / 4, expected, false);
}

}  // namespace

std::string DecodeTiledBase64(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    int symbols = 0;
    int padding = 0;
    for (char c : text) {
        if (IsBlank(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int value = Base64Value(static_cast<unsigned char>(c));
        // Once a '=' has been seen, any further symbol is an error, so padding can stand only at
        // the end.
        if (value < 0 || padding > 0) return "bad base64 data";
        ++symbols;
        // Old bits shifted out of the top have already been written, so the wraparound loses
        // nothing. For "QUI=", Q (16) and U (20) give 1044 with 12 bits held; shifting right by 4
        // yields 65, 'A', and the 4 bits left start the next byte.
        buffer = (buffer << 6) | std::uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // A lone symbol in the last group cannot encode a byte; padding may only fill a group.
    if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0))
        return "bad base64 data";
    return {};
}

std::string InflateTiledData(std::string_view data, std::size_t expectedBytes, std::string& out) {
    // The buffer gets its full size up front because inflate writes straight into it.
    out.assign(expectedBytes, '\0');
    // zlib counts input and output in uInt, so larger sizes would be truncated by the casts below.
    if (data.size() > std::numeric_limits<uInt>::max() ||
        expectedBytes > std::numeric_limits<uInt>::max())
        return "compressed layer data is too large";
    // Zeroed allocator fields make zlib use its default allocation functions.
    z_stream stream{};
    // 15 + 32: a zlib or gzip header, detected from the data.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return "cannot start decompressing layer data";
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::size_t produced = 0;
    char overflow[64];
    std::string error;
    while (true) {
        // When the output is full the stream may still have its end marker and checksum to
        // process, so inflate goes on with a scratch buffer. A single byte landing there proves
        // the data is too long, and `out` never grows.
        bool room = produced < expectedBytes;
        uInt space = room ? static_cast<uInt>(expectedBytes - produced) : uInt(sizeof overflow);
        stream.next_out = reinterpret_cast<Bytef*>(room ? out.data() + produced : overflow);
        stream.avail_out = space;
        int result = inflate(&stream, Z_NO_FLUSH);
        std::size_t wrote = space - stream.avail_out;
        if (!room && wrote > 0) {
            error = "layer data decompresses to more than width x height tiles";
            break;
        }
        produced += wrote;
        if (result == Z_STREAM_END) break;
        if (result == Z_OK) continue;  // progress was made
        // Output space is never zero here, so a lack of progress means the input ran out before
        // the stream ended.
        if (result == Z_BUF_ERROR) {
            error = "compressed layer data is cut short";
        } else {
            error = std::string("bad compressed layer data") +
                    (stream.msg ? std::string(" (") + stream.msg + ")" : "");
        }
        break;
    }
    // Every exit from the loop comes through here to free zlib's state; stream.msg was already
    // copied into `error`.
    inflateEnd(&stream);
    if (!error.empty()) return error;
    if (produced != expectedBytes) return ByteMismatch(produced, expectedBytes / 4);
    return {};
}

std::string DecodeTiledCsv(std::string_view text, std::size_t expected,
                           std::vector<std::uint32_t>& gids) {
    gids.clear();
    gids.reserve(expected);
    std::size_t i = 0, n = text.size();
    auto skipBlanks = [&] {
        while (i < n && IsBlank(text[i])) ++i;
    };
    skipBlanks();
    // Blank text is valid only for a layer with no tiles.
    if (i == n) return expected == 0 ? std::string() : CountMismatch(0, expected, false);
    while (true) {
        skipBlanks();
        // An empty entry fails here: "1,,2" stops at character 2, counted from zero.
        if (i == n || text[i] < '0' || text[i] > '9')
            return "bad CSV layer data: expected a tile id at character " + std::to_string(i);
        std::uint64_t value = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + std::uint64_t(text[i] - '0');
            // Checking after each digit keeps `value` within 32 bits before the next
            // multiplication, so a long run of digits cannot overflow the 64-bit total.
            if (value > 0xFFFFFFFFull) return "bad CSV layer data: tile id out of range";
            ++i;
        }
        // Testing before the push stops at the first surplus value, however long the text is.
        if (gids.size() == expected) return CountMismatch(expected, expected, true);
        gids.push_back(static_cast<std::uint32_t>(value));
        skipBlanks();
        if (i == n) break;
        if (text[i] != ',')
            return "bad CSV layer data: unexpected character at " + std::to_string(i);
        ++i;
        skipBlanks();
        if (i == n) break;  // a trailing comma
    }
    if (gids.size() != expected) return CountMismatch(gids.size(), expected, false);
    return {};
}

std::string DecodeTiledLayerData(std::string_view text, std::string_view encoding,
                                 std::string_view compression, std::size_t expected,
                                 std::vector<std::uint32_t>& gids) {
    // Clearing first keeps old gids from surviving an early return.
    gids.clear();
    if (encoding == "csv") {
        if (!compression.empty()) return "CSV layer data cannot be compressed";
        return DecodeTiledCsv(text, expected, gids);
    }
    if (encoding != "base64") return "unknown layer data encoding '" + std::string(encoding) + "'";
    if (!compression.empty() && compression != "zlib" && compression != "gzip")
        return "unsupported layer data compression '" + std::string(compression) + "'";
    std::string bytes;
    std::string error = DecodeTiledBase64(text, bytes);
    if (!error.empty()) return error;
    if (!compression.empty()) {
        std::string inflated;
        error = InflateTiledData(bytes, expected * 4, inflated);
        if (!error.empty()) return error;
        bytes.swap(inflated);
    } else if (bytes.size() != expected * 4) {
        return ByteMismatch(bytes.size(), expected);
    }
    // Both base64 routes have established that `bytes` holds exactly expected * 4 bytes, which
    // keeps the reads below in bounds.
    gids.resize(expected);
    for (std::size_t k = 0; k < expected; ++k) {
        // Bytes are read as unsigned to avoid sign extension and joined low byte first, whatever
        // the host's byte order: 01 00 00 80 becomes 0x80000001, gid 1 with the top flag bit set.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + k * 4);
        gids[k] = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                  std::uint32_t(b[3]) << 24;
    }
    return {};
}

}  // namespace engine
