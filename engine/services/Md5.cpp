/*
 * Computes MD5 digests of memory and of files through OpenSSL's EVP calls and writes them as
 * hexadecimal text. Both paths run the same three steps: Begin makes a started context, the caller
 * feeds it bytes, and Finish closes it and formats the result. An OpenSSL failure in Begin or
 * Finish is logged there and travels up as a null context or an empty string, which FileHex turns
 * into nullopt.
 */
#include "engine/services/Md5.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

Context Begin() {
    Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        Log::Error("Md5: cannot start an MD5 digest (OpenSSL)");
        return nullptr;
    }
    return context;
}

std::string Finish(EVP_MD_CTX* context, HexCase letters) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context, digest, &size) != 1) {
        Log::Error("Md5: cannot finish an MD5 digest (OpenSSL)");
        return {};
    }
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    // MD5 gives 16 bytes and so 32 digits; the high half of a byte goes first, so 0x3a becomes 3
    // and then a.
    for (unsigned int i = 0; i < size; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

std::string Md5::Hex(std::string_view bytes, HexCase letters) {
    return Hex(bytes.data(), bytes.size(), letters);
}

std::string Md5::Hex(const void* data, size_t size, HexCase letters) {
    Context context = Begin();
    if (!context || EVP_DigestUpdate(context.get(), data, size) != 1) return {};
    return Finish(context.get(), letters);
}

std::optional<std::string> Md5::FileHex(const std::filesystem::path& file, HexCase letters) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.string().c_str(), "rb"),
                                                       &std::fclose);
    if (!in) {
        Log::Error("Md5: " + file.string() + ": cannot open the file");
        return std::nullopt;
    }
    Context context = Begin();
    if (!context) return std::nullopt;
    char buffer[64 * 1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
        EVP_DigestUpdate(context.get(), buffer, n);
    // fread returns 0 both at the end of the file and on a fault, so without this test a cut-off
    // read would pass for a complete digest.
    if (std::ferror(in.get())) {
        Log::Error("Md5: " + file.string() + ": read error");
        return std::nullopt;
    }
    std::string hex = Finish(context.get(), letters);
    if (hex.empty()) return std::nullopt;
    return hex;
}

}  // namespace engine
