#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class HexCase { Lower, Upper };

// MD5 digests as 32 hexadecimal digits (OpenSSL EVP). For integrity checks of downloads, not for
// security.
class Md5 {
public:
    static std::string Hex(std::string_view bytes, HexCase letters = HexCase::Lower);
    static std::string Hex(const void* data, size_t size, HexCase letters = HexCase::Lower);
    // The digest of a file's bytes, read in pieces; nothing (with the error logged, naming the
    // file) when it cannot be read.
    static std::optional<std::string> FileHex(const std::filesystem::path& file,
                                              HexCase letters = HexCase::Lower);
};

}  // namespace engine
