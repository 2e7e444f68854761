/*
 * Compares MD5 digests, written as hex text, with fixed strings, both for input in memory and for
 * files in a fresh temporary folder. The in-memory result then serves as the reference for a large
 * generated file, so the two ways of hashing are held to each other.
 */
#include "engine/services/Md5.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Md5, KnownVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5::Hex(c.input), c.hex) << c.input;
    EXPECT_EQ(Md5::Hex("abc", HexCase::Upper), "900150983CD24FB0D6963F7D28E17F72");
    // The explicit length 2 keeps the zero byte and the one after it; a string built from the bare
    // literal would stop at the zero and be empty.
    EXPECT_EQ(Md5::Hex(std::string("\0\xff", 2)), Md5::Hex("\0\xff", 2));
}

TEST(Md5, FileDigestMatchesTheBytes) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "slingball-md5-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path dir = pattern;

    std::ofstream(dir / "fox.txt", std::ios::binary)
        << "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(Md5::FileHex(dir / "fox.txt"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Md5::FileHex(dir / "fox.txt", HexCase::Upper), "9E107D9D372BB6826BD81D3542A419D6");

    // Larger than the read buffer, with every byte value.
    std::string big;
    // As 7 is odd, i * 7 modulo 256 passes through all 256 values before it repeats.
    for (int i = 0; i < 300000; ++i) big += static_cast<char>((i * 7) & 0xff);
    std::ofstream(dir / "big.bin", std::ios::binary) << big;
    EXPECT_EQ(Md5::FileHex(dir / "big.bin"), Md5::Hex(big));

    std::ofstream(dir / "empty.bin", std::ios::binary);
    EXPECT_EQ(Md5::FileHex(dir / "empty.bin"), "d41d8cd98f00b204e9800998ecf8427e");

    LogCapture capture;
    EXPECT_EQ(Md5::FileHex(dir / "absent.gif"), std::nullopt);
    EXPECT_TRUE(capture.Contains((dir / "absent.gif").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
