#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "zorodero/encrypter/encrypter_algorithm.h"

namespace {

std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::string Hex(std::string_view bytes) {
    std::string hex;
    char digits[3];
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof(digits), "%02x", byte);
        hex += digits;
    }
    return hex;
}

// Runs the crypter over `size` zero bytes in blocks of `block` and gives the keystream.
std::string Keystream(async::arc4_crypter& crypter, size_t size, size_t block) {
    std::string stream;
    for (size_t done = 0; done < size; done += block) {
        std::string out;
        EXPECT_GT(crypter.encrypt(out, std::string(std::min(block, size - done), '\0')), 0);
        stream += out;
    }
    return stream;
}

// RFC 6229's keystreams at offsets 0, 16 and 4096.
TEST(Arc4CrypterTest, KeystreamMatchesRfc6229) {
    const struct {
        const char* key;
        const char* at0;
        const char* at16;
        const char* at4096;
    } cases[] = {
        {"0102030405", "b2396305f03dc027ccc3524a0a1118a8", "6982944f18fc82d589c403a47a0d0919",
         "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b97", "5248c4959014126a6e8a84f11d1a9e1c",
         "a36a4c301ae8ac13610ccbc12256cacc"},
        {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", "eaa6bd25880bf93d3f5d1e4ca2611d91",
         "cfa45c9f7e714b54bdfa80027cb14380", "f3e4c0a2e02d1d01f7f0a74618af2b48"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (size_t block : {size_t{1}, size_t{7}, size_t{1000}}) {
            async::arc4_crypter crypter(FromHex(c.key));
            ASSERT_TRUE(crypter.ready());
            const std::string stream = Keystream(crypter, 4112, block);
            EXPECT_EQ(Hex(stream.substr(0, 16)), c.at0);
            EXPECT_EQ(Hex(stream.substr(16, 16)), c.at16);
            EXPECT_EQ(Hex(stream.substr(4096, 16)), c.at4096);
        }
    }
}

// `openssl enc -rc4` of the same bytes with the same 16-byte key.
std::string OpensslRc4(std::string_view keyHex, std::string_view plain) {
    const std::string input = zubo::testing::TempPath("rc4-plain");
    std::ofstream(input, std::ios::binary).write(plain.data(), static_cast<std::streamsize>(plain.size()));
    const std::string command = std::string(ZUBO_OPENSSL) + " enc -rc4 -nosalt -provider legacy -provider default -K " +
                                std::string(keyHex) + " -in " + input;
    return zubo::testing::CommandOutput(command);
}

TEST(Arc4CrypterTest, EncryptsAsOpensslEncInAnyBlocksAndDecryptsInOthers) {
    const std::string key = "00112233445566778899aabbccddeeff";
    std::string plain;
    for (int i = 0; i < 5000; ++i) {
        plain.push_back(static_cast<char>(i * 7 + i / 13));
    }
    const std::string expected = OpensslRc4(key, plain);
    ASSERT_EQ(expected.size(), plain.size());
    for (size_t block : {size_t{1}, size_t{7}, size_t{1000}}) {
        SCOPED_TRACE(block);
        async::arc4_crypter sender(FromHex(key));
        std::string sent;
        for (size_t at = 0; at < plain.size(); at += block) {
            std::string out;
            ASSERT_EQ(sender.encrypt(out, std::string_view(plain).substr(at, block)),
                      static_cast<int32_t>(std::min(block, plain.size() - at)));
            sent += out;
        }
        EXPECT_EQ(sent, expected);
        // The receiver's blocks need not be the sender's: only the count of bytes done matters.
        const size_t receivedBlock = block == 1 ? 1000 : block == 7 ? 1 : 7;
        async::arc4_crypter receiver(FromHex(key));
        std::string received;
        for (size_t at = 0; at < sent.size(); at += receivedBlock) {
            std::string out;
            receiver.decrypt(out, std::string_view(sent).substr(at, receivedBlock));
            received += out;
        }
        EXPECT_EQ(received, plain);
    }
}

TEST(Arc4CrypterTest, OutputLongerThanTheInputKeepsItsTail) {
    async::arc4_crypter crypter(FromHex("0102030405"));
    std::string out = "0123456789";
    EXPECT_EQ(crypter.encrypt(out, std::string(4, '\0')), 4);
    EXPECT_EQ(Hex(out.substr(0, 4)), "b2396305");
    EXPECT_EQ(out.substr(4), "456789");
}

}  // namespace
