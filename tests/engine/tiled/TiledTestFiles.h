/*
 * Supplies the suites with input that needs no prepared files: a map from path to text stands in
 * for the disk, and small encoders build layer data. Gids are turned into bytes, optionally
 * compressed, then written as base64, the reverse of the order in which the decoders undo them.
 * The in-memory files also log each request, so a test can check what was read as well as what
 * came out.
 */
#pragma once

// Helpers for the Tiled loader suites: in-memory files, layer data encoders, fixture paths.

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tiled/TiledLoader.h"

namespace tiled_test {

// Normalised, as the loader normalises the paths it resolves.
inline std::filesystem::path CorpusDir() {
    // The normalisation works on the text of the path alone and does not touch the disk.
    return std::filesystem::path(SLINGBALL_TILED_CORPUS).lexically_normal();
}

inline std::filesystem::path DataDir() {
    return (std::filesystem::path(SLINGBALL_SOURCE_DIR) / "tests/engine/tiled/data")
        .lexically_normal();
}

// Files by path, served to the loader; records every path asked for.
class MemoryFiles {
public:
    MemoryFiles() = default;
    MemoryFiles(std::map<std::string, std::string> files) : mFiles(std::move(files)) {}

    void Add(const std::string& path, std::string text) { mFiles[path] = std::move(text); }

    // The returned function holds a pointer to this object, so the object must outlive it and stay
    // in place. Files added later are still seen.
    engine::TiledFileLoader Loader() {
        return [this](const std::string& path) -> std::optional<std::string> {
            // Recorded before the lookup, so paths that are not found are logged too, and a
            // repeated request appears twice.
            requested.push_back(path);
            auto it = mFiles.find(path);
            if (it == mFiles.end()) return std::nullopt;
            return it->second;
        };
    }

    std::vector<std::string> requested;

private:
    std::map<std::string, std::string> mFiles;
};

// Writes four bytes per gid, lowest first, whatever the byte order of the machine: 0x80000001
// becomes 01 00 00 80.
inline std::string GidBytes(const std::vector<std::uint32_t>& gids) {
    std::string out;
    for (std::uint32_t g : gids)
        for (int i = 0; i < 4; ++i) out.push_back(char((g >> (8 * i)) & 0xFF));
    return out;
}

inline std::string Base64(const std::string& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Adding to i avoids the unsigned wrap that size() - 2 would give on short input.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts stop a negative char from spreading its sign bits over the other bytes.
        std::uint32_t v = std::uint8_t(bytes[i]) << 16 | std::uint8_t(bytes[i + 1]) << 8 |
                          std::uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
    }
    // One byte left gives two characters and "==", two bytes give three and '='. With none left,
    // neither branch runs.
    if (i + 1 == bytes.size()) {
        std::uint32_t v = std::uint8_t(bytes[i]) << 16;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        std::uint32_t v = std::uint8_t(bytes[i]) << 16 | std::uint8_t(bytes[i + 1]) << 8;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += k[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// zlib (`gzip` false) or gzip compression of `bytes`.
inline std::string Compress(const std::string& bytes, bool gzip) {
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings, so it is asked for after the initialisation. It leaves
    // room for everything in the single Z_FINISH call below.
    std::string out(deflateBound(&s, uLong(bytes.size())) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = uInt(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // Cuts the buffer down to the bytes really written.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

}  // namespace tiled_test
