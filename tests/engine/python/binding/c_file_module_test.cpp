// C_file over real file systems in a folder of its own; the cipher against the openssl command
// and FIPS-197, digests against md5sum.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/filesystem/zb_file_loader.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file_system.h"
#include "engine/game/file_system_mgr.h"
#include "engine/game/res_file_system.h"
#include "engine/python/binding/buffer_cipher.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "tests/support/command_output.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

constexpr char kKey[] = "0123456789abcdef";
constexpr char kKeyHex[] = "30313233343536373839616263646566";

void LoadBufferKey(const std::string& key) {
    const std::string xml = "<root><C_file BufferKey=\"" + key + "\"/></root>";
    utils::XmlDocHandle config;
    ASSERT_TRUE(config.LoadBuffer(xml.data(), xml.size()));
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
}

// Python's repr of a byte string.
std::string Repr(const std::string& bytes) {
    std::string out = "'";
    static const char* hex = "0123456789abcdef";
    for (unsigned char c : bytes) {
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

class CFileModuleTest : public ::testing::Test {
protected:
    CFileModuleTest() {
        char pattern[] = "/tmp/zubo_c_file_XXXXXX";
        folder = mkdtemp(pattern);
        Write("script/a.py", "x = 1\n");
        Write("res/data/b.bin", std::string("\0\1\2", 3));
        Write("res/empty.txt", "");
        std::string engineFolder = folder;
        for (char& c : engineFolder) {
            c = c == '/' ? '\\' : c;
        }
        script.Renew()->Init("", {{"cfile", "discrete", engineFolder + "\\script", 0}});
        res.Renew()->Init("", {{"cfile", "discrete", engineFolder + "\\res", 0}});
        systems.Register("res", res.Get());
        harness.Publish("IScriptFileSystem_1.3", static_cast<game::IFileSystem*>(&script));
        harness.Publish("IResFileSystem_1.3", static_cast<game::IResFileSystem*>(&resFacade));
        harness.Publish("IFileSystem_1.8", static_cast<game::IFileSystem*>(&res));
        harness.Publish("IFileSystemMgr", static_cast<game::IFileSystemMgr*>(&systems));
        LoadBufferKey(kKey);
        EXPECT_TRUE(harness.Start());
        EXPECT_TRUE(Exec("import C_file, sys"));
    }
    ~CFileModuleTest() override {
        harness.Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Write(const std::string& relative, const std::string& bytes) {
        std::filesystem::path path = folder + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string folder;
    game::FileSystem script;
    game::FileSystem res;
    game::ResFileSystem resFacade{res};
    game::FileSystemMgr systems;
    HostHarness harness;
};

TEST(BufferCipherTest, OneBlockIsTheAesKnownAnswer) {
    // FIPS-197 Appendix C.1.
    const uint8_t key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const uint8_t plain[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    const uint8_t cipher[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                                0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};
    std::string out;
    ASSERT_EQ(EncryptBuffer(key, plain, 16, out), BufferCipherResult::kOk);
    EXPECT_EQ(out, std::string("\x10\0\0\0", 4) + std::string(reinterpret_cast<const char*>(cipher), 16));
    std::string back;
    ASSERT_EQ(DecryptBuffer(key, out.data(), out.size(), back), BufferCipherResult::kOk);
    EXPECT_EQ(back, std::string(reinterpret_cast<const char*>(plain), 16));
}

TEST(BufferCipherTest, RandomBuffersEqualTheOpensslCommandOfTheZeroPaddedText) {
    const uint8_t* key = reinterpret_cast<const uint8_t*>(kKey);
    std::mt19937 random(28);
    char pattern[] = "/tmp/zubo_cipher_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    // Both functions write into the string they are given: one reused across the lengths, longer and
    // shorter than each result, must hold exactly the result.
    std::string reused(70000, 'x');
    std::string reusedBack(70000, 'y');
    for (size_t length : {1u, 15u, 16u, 17u, 100u, 65539u, 4099u, 31u}) {
        std::string plain(length, '\0');
        for (char& c : plain) {
            c = static_cast<char>(random());
        }
        std::string padded = plain;
        padded.resize((length + 15) / 16 * 16, '\0');
        std::ofstream(folder + "/plain", std::ios::binary) << padded;
        const std::string reference = zubo::testing::CommandOutput("openssl enc -aes-128-ecb -nopad -K " +
                                                                   std::string(kKeyHex) + " -in " + folder + "/plain");
        ASSERT_EQ(reference.size(), padded.size()) << "openssl failed for " << length;

        std::string out;
        ASSERT_EQ(EncryptBuffer(key, plain.data(), plain.size(), out), BufferCipherResult::kOk);
        EXPECT_EQ(out.substr(4), reference) << length;
        EXPECT_EQ(out.substr(0, 4), std::string({static_cast<char>(length & 0xff), static_cast<char>(length >> 8),
                                                 static_cast<char>(length >> 16), 0}));
        std::string back;
        ASSERT_EQ(DecryptBuffer(key, out.data(), out.size(), back), BufferCipherResult::kOk);
        EXPECT_EQ(back, plain);
        ASSERT_EQ(EncryptBuffer(key, plain.data(), plain.size(), reused), BufferCipherResult::kOk);
        EXPECT_EQ(reused, out) << length;
        ASSERT_EQ(DecryptBuffer(key, out.data(), out.size(), reusedBack), BufferCipherResult::kOk);
        EXPECT_EQ(reusedBack, plain) << length;
    }
    std::filesystem::remove_all(folder);
}

TEST(BufferCipherTest, OnlyPrintableSixteenCharacterKeysAreValid) {
    EXPECT_TRUE(IsValidBufferKey(kKey));
    EXPECT_TRUE(IsValidBufferKey("~~~~~~~~        "));
    EXPECT_FALSE(IsValidBufferKey(""));
    EXPECT_FALSE(IsValidBufferKey("0123456789abcde"));
    EXPECT_FALSE(IsValidBufferKey("0123456789abcdef0"));
    EXPECT_FALSE(IsValidBufferKey("0123456789abcde\t"));
    EXPECT_FALSE(IsValidBufferKey("0123456789abcde\x80"));
}

TEST_F(CFileModuleTest, EncryptedLengthsFollowTheBlockCount) {
    const struct {
        const char* plain;
        const char* length;
    } cases[] = {{"''", "4"}, {"'a' * 16", "20"}, {"'a' * 17", "36"}, {"'\\0' * 33", "52"}};
    for (const auto& c : cases) {
        const std::string expression = std::string("C_file.encrypt_buffer(") + c.plain + ")";
        EXPECT_EQ(Eval("len(" + expression + ")"), c.length) << c.plain;
        EXPECT_EQ(Eval("C_file.decrypt_buffer(" + expression + ") == " + c.plain), "True") << c.plain;
    }
    EXPECT_EQ(Eval("C_file.encrypt_buffer('')"), "'\\x00\\x00\\x00\\x00'");
    EXPECT_EQ(Eval("C_file.decrypt_buffer('\\0' * 4)"), "''");
}

TEST_F(CFileModuleTest, TheLastBlockHoldsTheTailAndZeroBytes) {
    const std::string text = "0123456789abcdefX";
    const std::string encrypted = Eval("C_file.encrypt_buffer('" + text + "')");
    std::string padded = text;
    padded.resize(32, '\0');
    std::string reference;
    ASSERT_EQ(EncryptBuffer(reinterpret_cast<const uint8_t*>(kKey), padded.data(), 32, reference),
              BufferCipherResult::kOk);
    reference.replace(0, 4, std::string("\x11\0\0\0", 4));
    EXPECT_EQ(encrypted, Repr(reference));
}

TEST_F(CFileModuleTest, EqualBlocksEncryptEqually) {
    EXPECT_EQ(Eval("[e[4:20] == e[36:52] for e in [C_file.encrypt_buffer('A' * 16 + 'B' * 16 + 'A' * 16)]]"), "[True]");
}

TEST_F(CFileModuleTest, MisshapenBuffersAreRefused) {
    for (const char* data : {"'x' * 16", "'x' * 21", "'x' * 3",
                             // stored length 17 with one block: it would read past the data
                             "'\\x11\\0\\0\\0' + 'x' * 16", "'\\xff\\xff\\xff\\xff' + 'x' * 32"}) {
        EXPECT_EQ(Eval(std::string("C_file.decrypt_buffer(") + data + ")"),
                  "<error: exceptions.NameError: buffer length is error>")
            << data;
    }
}

TEST_F(CFileModuleTest, WithoutAKeyBothCipherFunctionsNameTheOption) {
    for (const char* key : {"0123456789abcdef0", "short", "0123456789abcd\xc3\xa9"}) {
        LoadBufferKey(key);
        for (const char* function : {"encrypt_buffer", "decrypt_buffer"}) {
            const std::string result = Eval(std::string("C_file.") + function + "('\\0' * 4)");
            EXPECT_NE(result.find("RuntimeError"), std::string::npos) << result;
            EXPECT_NE(result.find("C_file/BufferKey"), std::string::npos) << result;
        }
    }
    for (const auto& line : harness.log.Lines()) {
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
    }
}

TEST_F(CFileModuleTest, ResourceDigestsEqualMd5sum) {
    for (const char* name : {"data/b.bin", "empty.txt"}) {
        const std::string md5sum = zubo::testing::CommandOutput("md5sum " + folder + "/res/" + name).substr(0, 32);
        ASSERT_EQ(md5sum.size(), 32u);
        EXPECT_EQ(Eval(std::string("C_file.get_res_file_md5('") + name + "')"), "'" + md5sum + "'");
    }
    EXPECT_EQ(Eval("C_file.get_res_file_md5('missing.txt')"), "None");
}

TEST_F(CFileModuleTest, FilesAreReadAndFoundThroughTheirFileSystems) {
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"C_file.find_file('a.py', '')", "True"},
        {"C_file.find_file('b.py', '')", "False"},
        {"C_file.get_file('a.py', 'ignored')", "'x = 1\\n'"},
        {"C_file.get_file('b.py', '')", "<error: exceptions.NameError: get file failed>"},
        {"C_file.find_res_file('data/b.bin', '')", "True"},
        {"C_file.get_res_file('data/b.bin', '')", "'\\x00\\x01\\x02'"},
        {"C_file.get_res_file('nothing', '')", "<error: exceptions.NameError: get res file failed>"},
        {"C_file.get_res_path('nothing')", "None"},
        {"C_file.get_res_path('data/b.bin').endswith('/res/data/b.bin')", "True"},
        {"C_file.get_res_absolute_path('data/b.bin') == C_file.get_res_path('data/b.bin')", "True"},
        {"C_file.get_file_ex('res', 'data/b.bin')", "'\\x00\\x01\\x02'"},
        {"C_file.get_file_ex('nofs', 'x/y')", "<error: exceptions.NameError: get file ex failed. nofs : x/y>"},
        {"C_file.find_file_ex('res', 'empty.txt')", "True"},
        {"C_file.find_file_ex('nofs', 'empty.txt')", "False"},
        {"C_file.get_file('a.py')", "<error: exceptions.TypeError: function takes exactly 2 arguments (1 given)>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    }
}

TEST_F(CFileModuleTest, SavedResourcesCanBeReadAndRemoved) {
    EXPECT_EQ(Eval("C_file.save_res_file('new/c.txt', 'ab\\0c')"), "True");
    EXPECT_EQ(Eval("C_file.get_res_file('new/c.txt', '')"), "'ab\\x00c'");
    EXPECT_EQ(Eval("C_file.remove_res_file('new/c.txt')"), "1");
    EXPECT_EQ(Eval("C_file.find_res_file('new/c.txt', '')"), "False");
    EXPECT_FALSE(std::filesystem::exists(folder + "/res/new/c.txt"));
}

TEST_F(CFileModuleTest, CczKeyWordsOutsideTheirRangeAreRefused) {
    EXPECT_EQ(Eval("C_file.set_ccz_decrypt_key(1.9, 2, 3, 2 ** 32 - 1)"), "None");
    for (const char* words : {"-1, 0, 0, 0", "0, float('nan'), 0, 0", "0, 0, 2 ** 32, 0", "0, 0, 0, 1e300"}) {
        const std::string result = Eval(std::string("C_file.set_ccz_decrypt_key(") + words + ")");
        EXPECT_EQ(result.find("<error: exceptions.ValueError: set_ccz_decrypt_key: key word #"), 0u) << words << result;
    }
}

TEST_F(CFileModuleTest, CodeObjectsRunAsModules) {
    ASSERT_TRUE(Exec("m = C_file.new_module('made', compile('v = 7', 'made.py', 'exec'), ['p'])"));
    EXPECT_EQ(Eval("(m.v, m.__file__, m.__path__, sys.modules['made'] is m)"), "(7, 'made.py', ['p'], True)");
    EXPECT_EQ(Eval("hasattr(C_file.new_module('nopath', compile('', 'n.py', 'exec')), '__path__')"), "False");
    // The code replaces its own module.
    EXPECT_EQ(Eval("C_file.new_module('swap', compile('import sys\\nsys.modules[\"swap\"] = 5', 's', 'exec'))"), "5");
    EXPECT_EQ(Eval("C_file.new_module('bad', compile('raise KeyError(3)', 'b', 'exec'))"),
              "<error: exceptions.KeyError: 3>");
    EXPECT_EQ(Eval("'bad' in sys.modules"), "False");
    EXPECT_EQ(Eval("C_file.new_module('gone', compile('import sys\\ndel sys.modules[\"gone\"]', 'g', 'exec'))"),
              "<error: exceptions.ImportError: Loaded module gone not found in sys.modules>");
    EXPECT_EQ(Eval("C_file.new_module('text', 'v = 1')"),
              "<error: exceptions.TypeError: new_module: a code object is required, not str>");
    EXPECT_EQ(Eval("'text' in sys.modules"), "False");
}

}  // namespace
}  // namespace zubo::python::testing
