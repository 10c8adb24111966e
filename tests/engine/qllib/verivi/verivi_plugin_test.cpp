// The verivi module in the embedded interpreter, over the fake IPC library in the program
// folder's "verivi_bin": the functions, their results, the error log line and the help texts.
#include "engine/qllib/verivi/verivi_module.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game/interface_mgr.h"
#include "engine/qllib/verivi/i_verivi.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/null_game.h"
#include "tests/support/temp_path.h"

namespace zubo::qlmini {
namespace {

using python::testing::Eval;
using python::testing::Exec;

class ProgramFolderGame final : public testing::NullGame {
public:
    const char* GetAppDir() override { return folder.c_str(); }
    std::string folder;
};

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class VeriviPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(scratch.Path() / "config");
        std::filesystem::create_directories(scratch.Path() / "program" / "verivi_bin");
        std::filesystem::copy_file(FAKE_QLIPC_FULL_FOLDER "/qlipc.so",
                                   scratch.Path() / "program" / "verivi_bin" / "qlipc.so");
        setenv("XDG_CONFIG_HOME", (scratch.Path() / "config").c_str(), 1);
        game.folder = (scratch.Path() / "program").string();
        harness.Publish("IGame_1.31", static_cast<game::IGame*>(&game));
        ASSERT_TRUE(harness.Start());
        IModule* module = GetIntf();
        ASSERT_TRUE(module->Init(&harness.registry));
        ASSERT_TRUE(module->Start(&harness.registry));
        ASSERT_NE(InitPlugin(nullptr), nullptr);
        // The interpreter's standard library, for the GBK codec.
        ASSERT_TRUE(python::testing::AddStandardLibrary());
        ASSERT_TRUE(Exec("import verivi"));
    }
    void TearDown() override {
        GetIntf()->Prerelease();
        GetIntf()->Release();
        harness.Shutdown();
    }

    std::vector<std::string> Journal() const {
        void* fake = dlopen((scratch.Path() / "config" / "QL" / "qlipc.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (fake == nullptr) {
            return {};
        }
        std::vector<std::string> journal =
            *reinterpret_cast<std::vector<std::string>* (*)()>(dlsym(fake, "FakeQlipcJournal"))();
        dlclose(fake);
        return journal;
    }
    void SetControlResult(int32_t result) const {
        void* fake = dlopen((scratch.Path() / "config" / "QL" / "qlipc.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        reinterpret_cast<void (*)(int32_t)>(dlsym(fake, "FakeQlipcSetControlResult"))(result);
        dlclose(fake);
    }

    zubo::testing::ScratchFolder scratch{"verivi"};
    ProgramFolderGame game;
    python::testing::HostHarness harness{true};
};

TEST(VeriviModuleTest, TheScriptEntryWaitsForTheModuleWhichPublishesTheMiniApplication) {
    EXPECT_EQ(InitPlugin(nullptr), nullptr);
    IModule* module = GetIntf();
    EXPECT_EQ(GetIntf(), module);
    game::InterfaceMgr registry;
    EXPECT_TRUE(module->Init(&registry));
    EXPECT_NE(registry.GetInterface(kVeriviInterfaceName), nullptr);
    EXPECT_TRUE(module->Start(&registry));
}

TEST_F(VeriviPluginTest, BeforeStartNothingIsLoadedAndAControlFailureIsLogged) {
    EXPECT_EQ(Eval("verivi.get_message()"), "''");
    harness.log.Clear();
    EXPECT_EQ(Eval("verivi.control('{}', 1)"), "''");
    EXPECT_EQ(harness.log.Count("ControlQL failed -1"), 1u);
    EXPECT_EQ(Eval("verivi.close()"), "None");
    EXPECT_TRUE(Journal().empty());
}

TEST_F(VeriviPluginTest, StartControlAndMessagesReachTheMiniApplication) {
    EXPECT_EQ(Eval("verivi.start()"), "None");
    std::string exe = game.folder + "/verivi_bin/VERivi.exe";
    std::replace(exe.begin(), exe.end(), '/', '\\');
    const std::vector<std::string> journal = Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "IPCStartVERivi " + exe + " vqrt"), journal.end());
    EXPECT_EQ(Eval("verivi.get_message()"), "'{\"event\":\"ready\"}'");
    harness.log.Clear();
    EXPECT_EQ(Eval("verivi.control('{\"cmd\":\"speak\"}', 2)"), "''");
    EXPECT_EQ(harness.log.Count("ControlQL failed"), 0u);
    SetControlResult(5);
    EXPECT_EQ(Eval("verivi.control('{}', 0)"), "''");
    EXPECT_EQ(harness.log.Count("ControlQL failed 5"), 1u);
    EXPECT_EQ(Journal().back(), "IPCControlMini {} 0");
    EXPECT_EQ(Eval("verivi.set_speaker()"), "None");
    EXPECT_EQ(Eval("verivi.set_audience()"), "None");
    EXPECT_EQ(Eval("verivi.close()"), "None");
    EXPECT_EQ(Journal().back(), "IPCCloseVERivi");
    const std::string log = Read(std::filesystem::path(game.folder) / "verivi_bin" / "QLLib_Log.txt");
    EXPECT_NE(log.find("[QLLib] start qlmini ret: 7"), std::string::npos) << log;
    EXPECT_NE(log.find("[" + std::to_string(getpid()) + "]"), std::string::npos) << log;
}

TEST_F(VeriviPluginTest, WrongArgumentsRaiseTheParsersErrorAndCallNothing) {
    for (const char* call : {"verivi.control(1, 2)", "verivi.control('{}')", "verivi.start(1)"}) {
        EXPECT_NE(Eval(call).find("<error: exceptions.TypeError"), std::string::npos) << call;
    }
    EXPECT_TRUE(Journal().empty());
}

TEST_F(VeriviPluginTest, TheHelpTextsAreGbk) {
    EXPECT_EQ(Eval("verivi.__doc__"), "'VERivi wrapper'");
    EXPECT_EQ(Eval("verivi.start.__doc__.decode('gbk').split('\\n')[0]"), "u'\\u5f00\\u542fVErivi'");
    EXPECT_EQ(Eval("verivi.control.__doc__.decode('gbk').split('\\n')[0]"), "u'verivi\\u547d\\u4ee4'");
    EXPECT_EQ(Eval("verivi.get_message.__doc__.decode('gbk').split('\\n')[0]"),
              "u'\\t\\u83b7\\u53d6verivi\\u7ed3\\u679c'");
    EXPECT_EQ(Eval("u'\\u53c2\\u6570\\uff1a' in verivi.set_speaker.__doc__.decode('gbk')"), "True");
}

}  // namespace
}  // namespace zubo::qlmini
