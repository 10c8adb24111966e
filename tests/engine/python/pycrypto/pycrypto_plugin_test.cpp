/*
 * Runs the crypto plugin inside an embedded interpreter and checks how its native modules are
 * registered, what happens when the script packages are absent, and what the Python unittest
 * suites for ciphers and hashes report. A test picks a script root, starts the harness, calls
 * InitPlugin and then inspects the result through evaluated Python expressions.
 */
#include "engine/python/pycrypto/pycrypto_plugin.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::pycrypto {
namespace {

using python::testing::Eval;
using python::testing::Exec;
using python::testing::RunUnittestModule;

class PycryptoPluginTest : public ::testing::Test {
protected:
    // Called from the test body, not from SetUp, because the script root differs between tests.
    // The root has to be set before the harness starts.
    void Start(const std::string& root) {
        harness.files.SetDiskRoot(root);
        ASSERT_TRUE(harness.Start(root.c_str()));
        // The interpreter's standard library, for unittest and subprocess.
        ASSERT_TRUE(Exec("import sys\nsys.path.extend('" + std::string(Py_GetPath()) + "'.split(':'))"));
    }
    void TearDown() override { harness.Shutdown(); }

    python::testing::HostHarness harness{true};
};

TEST_F(PycryptoPluginTest, ModulesAreStoredInTheirPackagesOnce) {
    Start(ZUBO_PYCRYPTO_SCRIPTS);
    void* record = InitPlugin(nullptr);
    ASSERT_NE(record, nullptr);
    // A repeated call has to hand back the same record and not build a second one.
    EXPECT_EQ(InitPlugin(nullptr), record);
    ASSERT_TRUE(Exec("import Crypto.Hash\nimport sys"));
    for (const char* name : {"_MD2", "_MD4", "_RIPEMD160", "_SHA224", "_SHA256", "_SHA384", "_SHA512"}) {
        // The is operator compares identity: the package attribute and the sys.modules entry must
        // be one module object. An equal second copy would fail.
        EXPECT_EQ(Eval(std::string("Crypto.Hash.__dict__['") + name + "'] is sys.modules['Crypto.Hash." + name + "']"),
                  "True")
            << name;
    }
    ASSERT_TRUE(Exec("import Crypto.Cipher"));
    for (const char* name : {"_AES", "_ARC2", "_ARC4", "_Blowfish", "_CAST", "_DES", "_DES3", "_XOR"}) {
        EXPECT_EQ(
            Eval(std::string("Crypto.Cipher.__dict__['") + name + "'] is sys.modules['Crypto.Cipher." + name + "']"),
            "True")
            << name;
    }
    ASSERT_TRUE(Exec("import Crypto.Util"));
    for (const char* name : {"strxor", "_counter"}) {
        EXPECT_EQ(Eval(std::string("Crypto.Util.__dict__['") + name + "'] is sys.modules['Crypto.Util." + name + "']"),
                  "True")
            << name;
    }
    // 33 is no multiple of 16, so an answer rounded to whole blocks would give 32 or 48.
    EXPECT_EQ(Eval("len(sys.modules['winrandom'].new().get_bytes(33))"), "33");
    EXPECT_FALSE(harness.log.Contains("pycrypto.dll"));
}

TEST_F(PycryptoPluginTest, AMissingPackageIsReportedOnceAndTheRestSetUp) {
    Start(ZUBO_PYCRYPTO_SCRIPTS "/no_packages");
    EXPECT_NE(InitPlugin(nullptr), nullptr);
    EXPECT_EQ(harness.log.Count("Crypto.Hash"), 1u);
    // With no package to import from, the module is reached through sys.modules. The SHA-256
    // digest of abc begins with ba7816bf, so the module works without its package.
    EXPECT_EQ(Eval("__import__('sys').modules['Crypto.Hash._SHA256'].new('abc').hexdigest()[:8]"), "'ba7816bf'");
    // The failed package import must not leave its exception behind.
    EXPECT_EQ(Eval("__import__('sys').exc_info()[0]"), "None");
}

TEST_F(PycryptoPluginTest, CipherVectorsAndOpenSsl) {
    Start(ZUBO_PYCRYPTO_SCRIPTS);
    InitPlugin(nullptr);
    // The macro is a string literal, so the pieces join at compile time into one Python
    // assignment. It runs before the suites, which share this interpreter's os.environ.
    ASSERT_TRUE(Exec("import os\nos.environ['ZUBO_OPENSSL'] = '" ZUBO_OPENSSL "'"));
    EXPECT_TRUE(RunUnittestModule("cipher_vectors"));
    EXPECT_TRUE(RunUnittestModule("cipher_calls"));
}

TEST_F(PycryptoPluginTest, HashVectorsAndOpenSsl) {
    Start(ZUBO_PYCRYPTO_SCRIPTS);
    InitPlugin(nullptr);
    ASSERT_TRUE(Exec("import os\nos.environ['ZUBO_OPENSSL'] = '" ZUBO_OPENSSL "'"));
    EXPECT_TRUE(RunUnittestModule("hash_vectors"));
    EXPECT_TRUE(RunUnittestModule("util_calls"));
}

}  // namespace
}  // namespace zubo::pycrypto
