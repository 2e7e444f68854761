/*
 * Reads just enough of a WAV or Ogg file to know its channels, rate and length; no audio is
 * decoded here. Static registration ties the two extensions to LoadClip, which reads the file into
 * memory, hands the bytes to the matching header reader and builds a clip from the path and the
 * resulting Info. The readers return false with an error text on bad input; the Info may then be
 * partly filled and must not be used.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Little-endian whatever the host: bytes 44 AC 00 00 give 0xAC44, which is 44100. The uint8_t
// casts stop a negative char from sign-extending. The caller must make sure four bytes remain at
// this offset.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

uint64_t U64(std::string_view b, size_t at) {
    return static_cast<uint64_t>(U32(b, at)) | static_cast<uint64_t>(U32(b, at + 4)) << 32;
}

// One Ogg page: where its packet data starts and how long the page is.
struct OggPage {
    size_t dataStart = 0;
    size_t size = 0;
    // All ones when no packet ends on the page, so that it gives no position.
    uint64_t granule = 0;
    uint32_t serial = 0;
};

bool ReadOggPage(std::string_view b, size_t at, OggPage& page) {
    if (at + 27 > b.size() || b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0) return false;
    const size_t segments = static_cast<uint8_t>(b[at + 26]);
    if (at + 27 + segments > b.size()) return false;
    size_t body = 0;
    // The body length is the sum of the segment table: two segments of 255 and 45 give a body of
    // 300 and a page of 27 + 2 + 300 = 329 bytes.
    for (size_t i = 0; i < segments; ++i) body += static_cast<uint8_t>(b[at + 27 + i]);
    page.dataStart = at + 27 + segments;
    page.size = 27 + segments + body;
    page.granule = U64(b, at + 6);
    page.serial = U32(b, at + 14);
    return page.dataStart + body <= b.size();
}

std::shared_ptr<Asset> LoadClip(const std::filesystem::path& file, bool ogg, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    AudioClip::Info info;
    bool ok = ogg ? AudioClip::ReadOggInfo(bytes, info, error)
                  : AudioClip::ReadWavInfo(bytes, info, error);
    if (!ok) return nullptr;
    return std::make_shared<AudioClip>(file, info);
}

struct ClipLoaders {
    ClipLoaders() {
        Resources::RegisterLoader(typeid(AudioClip), ".wav",
                                  [](const std::filesystem::path& file, std::string_view,
                                     std::string& error) { return LoadClip(file, false, error); });
        Resources::RegisterLoader(typeid(AudioClip), ".ogg",
                                  [](const std::filesystem::path& file, std::string_view,
                                     std::string& error) { return LoadClip(file, true, error); });
    }
} const kClipLoaders;

}  // namespace

AudioClip::AudioClip(std::filesystem::path file, const Info& info)
    : mFile(std::move(file)), mInfo(info) {
    // Divided as double because a float cannot hold large sample counts exactly; 66150 samples at
    // 44100 give 1.5 seconds.
    mLength = info.frequency > 0
                  ? static_cast<float>(static_cast<double>(info.samples) / info.frequency)
                  : 0.f;
}

bool AudioClip::ReadWavInfo(std::string_view b, Info& info, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFormat = false;
    uint16_t blockAlign = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint64_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // The fields read below take 16 bytes, which the chunk must claim and the file must
            // hold.
            if (size < 16 || body + 16 > b.size()) {
                error = "WAV format chunk is too short";
                return false;
            }
            const uint16_t format = U16(b, body);
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = "WAV data is compressed (format " + std::to_string(format) +
                        "); only PCM and float are read";
                return false;
            }
            info.channels = U16(b, body + 2);
            info.frequency = static_cast<int>(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
            if (info.channels <= 0 || info.frequency <= 0 || blockAlign == 0) {
                error = "WAV format chunk has no channels, rate or frame size";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            // Until a format chunk is read blockAlign is 0, and the division below would divide by
            // it.
            if (!haveFormat) {
                error = "WAV data comes before its format chunk";
                return false;
            }
            // A header written while recording may claim more than the file holds.
            const uint64_t available = std::min<uint64_t>(size, b.size() - body);
            // blockAlign is the size of one sample across the channels, so this counts frames:
            // 176400 bytes at 4 per frame give 44100.
            info.samples = static_cast<int64_t>(available / blockAlign);
            return true;
        }
        // Chunks are padded to an even length, so a 5-byte body moves on by 6. Chunks with other
        // ids are skipped the same way.
        at = body + size + (size & 1);
    }
    error = haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return false;
}

bool AudioClip::ReadOggInfo(std::string_view b, Info& info, std::string& error) {
    OggPage first;
    if (!ReadOggPage(b, 0, first)) {
        error = "not an Ogg file (no first page)";
        return false;
    }
    const std::string_view packet = b.substr(first.dataStart);
    int64_t preSkip = 0;
    if (packet.size() >= 16 && packet.compare(0, 7, "\x01vorbis") == 0) {
        info.channels = static_cast<uint8_t>(packet[11]);
        info.frequency = static_cast<int>(U32(packet, 12));
    } else if (packet.size() >= 19 && packet.compare(0, 8, "OpusHead") == 0) {
        info.channels = static_cast<uint8_t>(packet[9]);
        // Opus players drop this many leading samples, yet page positions count them: a last
        // position of 48312 with 312 skipped leaves 48000, one second.
        preSkip = U16(packet, 10);
        info.frequency = 48000;  // Opus positions count at 48 kHz whatever the input rate
    } else {
        error = "Ogg stream is neither Vorbis nor Opus";
        return false;
    }
    if (info.channels <= 0 || info.frequency <= 0) {
        error = "Ogg header has no channels or rate";
        return false;
    }
    // The last page of the stream carries the position of its last sample.
    uint64_t last = 0;
    bool found = false;
    // Searches backwards from the last offset where a 27-byte header fits, so the first match is
    // the last usable page. The break at 0 keeps the unsigned index from wrapping.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        OggPage page;
        // "OggS" can occur by chance inside audio data, so the header must parse and the serial
        // must match the first page's. A page cut off by the end of the file fails here, and the
        // search goes on to an earlier one.
        if (b[at] == 'O' && ReadOggPage(b, at, page) && page.serial == first.serial &&
            page.granule != ~uint64_t{0}) {
            last = page.granule;
            found = true;
            break;
        }
        if (at == 0) break;
    }
    if (!found) {
        error = "Ogg stream has no page with a sample position";
        return false;
    }
    info.samples = std::max<int64_t>(0, static_cast<int64_t>(last) - preSkip);
    return true;
}

}  // namespace engine
