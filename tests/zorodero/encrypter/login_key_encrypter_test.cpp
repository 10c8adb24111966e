#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/encrypter/encrypter_algorithm.h"

namespace {

using zubo::testing::CommandOutput;

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Key files as the openssl tool writes them, made once per test program.
struct KeyFiles {
    std::string pkcs8 = zubo::testing::TempPath("login-key-pkcs8.pem");
    std::string traditional = zubo::testing::TempPath("login-key-traditional.pem");
    std::string publicOnly = zubo::testing::TempPath("login-key-public.pem");
    KeyFiles() {
        const std::string openssl = ZUBO_OPENSSL;
        CommandOutput(openssl + " genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + pkcs8 + " 2>/dev/null");
        CommandOutput(openssl + " genrsa -traditional -out " + traditional + " 2048 2>/dev/null");
        CommandOutput(openssl + " pkey -in " + pkcs8 + " -pubout -out " + publicOnly);
    }
};

const KeyFiles& Keys() {
    static const KeyFiles keys;
    return keys;
}

std::string Pkeyutl(const std::string& mode, const std::string& keyPath, const std::string& input) {
    const std::string in = zubo::testing::TempPath("pkeyutl-in");
    WriteFile(in, input);
    return CommandOutput(std::string(ZUBO_OPENSSL) + " pkeyutl " + mode + " -inkey " + keyPath +
                         " -pkeyopt rsa_padding_mode:oaep -in " + in);
}

std::string Plain(size_t size) {
    std::string plain;
    for (size_t i = 0; i < size; ++i) {
        plain.push_back(static_cast<char>(i * 31 + 5));
    }
    return plain;
}

TEST(LoginKeyEncrypterTest, BlocksCrossWithOpensslPkeyutlBothWaysForEitherKeyForm) {
    for (const std::string& path : {Keys().pkcs8, Keys().traditional}) {
        SCOPED_TRACE(path);
        async::login_key_encrypter encrypter(path);
        ASSERT_EQ(encrypter.get_key_size(), 256);
        const std::string plain = Plain(214);

        std::string block;
        ASSERT_EQ(encrypter.encrypt(block, plain), 256);
        EXPECT_EQ(Pkeyutl("-decrypt", path, block), plain);

        const std::string theirs = Pkeyutl("-encrypt", path, plain);
        ASSERT_EQ(theirs.size(), 256u);
        std::string decrypted;
        EXPECT_EQ(encrypter.decrypt(decrypted, theirs), 214);
        EXPECT_EQ(decrypted, plain);
        // Bytes after the first block are not part of it.
        decrypted.clear();
        EXPECT_EQ(encrypter.decrypt(decrypted, theirs + "trailing"), 214);
        EXPECT_EQ(decrypted, plain);
    }
}

TEST(LoginKeyEncrypterTest, OneOaepBlockHoldsAtMostKeySizeLess42Bytes) {
    async::login_key_encrypter encrypter(Keys().pkcs8);
    std::string block;
    EXPECT_EQ(encrypter.encrypt(block, Plain(215)), -1);
    EXPECT_EQ(block.size(), 256u);
    block.clear();
    EXPECT_EQ(encrypter.encrypt(block, ""), 256);
}

TEST(LoginKeyEncrypterTest, DamagedShortOrForeignBlocksDoNotDecrypt) {
    async::login_key_encrypter encrypter(Keys().pkcs8);
    std::string block;
    ASSERT_EQ(encrypter.encrypt(block, "session key"), 256);
    std::string damaged = block;
    damaged[100] ^= 0x40;
    async::login_key_encrypter other(Keys().traditional);
    std::string out;
    EXPECT_EQ(encrypter.decrypt(out, damaged), -1);
    EXPECT_EQ(encrypter.decrypt(out, block.substr(0, 255)), -1);
    EXPECT_EQ(other.decrypt(out, block), -1);
}

TEST(LoginKeyEncrypterTest, FilesWithoutAPrivateKeyLeaveAnEncrypterThatRefusesEveryCall) {
    const std::string garbage = zubo::testing::TempPath("login-key-garbage.pem");
    WriteFile(garbage, "-----BEGIN PRIVATE KEY-----\nnot base64\n-----END PRIVATE KEY-----\n");
    const struct {
        std::string path;
        const char* logged;
    } cases[] = {
        {Keys().publicOnly, " read rsa pub key error"},
        {garbage, " read rsa pub key error"},
        {zubo::testing::TempPath("login-key-missing.pem"), " open key file error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> lines;
        async::log_cache_instance().take_all(lines);
        async::login_key_encrypter encrypter(c.path);
        async::log_cache_instance().take_all(lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].ends_with(std::string("async::algorithm_rsa::_import_key_path") + c.logged)) << lines[0];
        EXPECT_EQ(encrypter.get_key_size(), 0);
        std::string out;
        EXPECT_EQ(encrypter.encrypt(out, "x"), -1);
        EXPECT_EQ(encrypter.decrypt(out, std::string(256, 'x')), -1);
    }
}

}  // namespace
