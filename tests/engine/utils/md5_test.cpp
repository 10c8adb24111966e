/*
 * Hashes known texts with MD5 and compares the hex form of the digest with published answers.
 * Digest runs the whole sequence, from init through the updates to final and hex, on a fresh
 * context. The suite repeats it with piece sizes below, at and above MD5's 64-byte block, so a
 * text split across updates must give the same digest as one passed whole.
 */
#include "engine/utils/md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zubo::common {
namespace {

std::string Digest(const std::string& text, size_t pieceSize) {
    Md5Context context;
    Md5Init(context);
    for (size_t i = 0; i < text.size(); i += pieceSize) {
        // The last piece is cut to what is left: 26 letters in pieces of 7 go in as 7, 7, 7 and 5.
        // An empty text makes no update at all.
        Md5Update(context, text.data() + i, std::min(pieceSize, text.size() - i));
    }
    uint8_t digest[16];
    Md5Final(context, digest);
    return Md5ToHex(digest);
}

// The test suite of RFC 1321, appendix A.5.
TEST(Md5Test, Rfc1321Suite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t{1}, size_t{7}, size_t{64}, size_t{1000}}) {
            EXPECT_EQ(Digest(c.text, piece), c.digest) << c.text << " in pieces of " << piece;
        }
    }
}

TEST(Md5Test, HexKeepsLeadingZeros) {
    // The eleven bytes not listed are zero and must still print as 22 digits.
    uint8_t digest[16] = {0x00, 0x01, 0x0a, 0xf0, 0xff};
    EXPECT_EQ(Md5ToHex(digest), "00010af0ff0000000000000000000000");
}

}  // namespace
}  // namespace zubo::common
