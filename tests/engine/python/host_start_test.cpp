#include <Python.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/python/host_extensions.h"
#include "engine/python/i_script_factory.h"
#include "engine/python/python.h"
#include "engine/python/python_options.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// Puts the host's options and extensions back as they were.
class HostStartTest : public ::testing::Test {
protected:
    void TearDown() override {
        harness.Shutdown();
        OptimizeOption().found = false;
        OptimizeOption().value = false;
        ThreadEnableOption().value = false;
        GetHostExtensions() = HostExtensions();
    }

    std::vector<std::string> SkippedModules() const {
        std::vector<std::string> names;
        const std::string prefix = "Script module ";
        for (const auto& line : harness.log.Lines()) {
            if (line.text.rfind(prefix, 0) == 0) {
                names.push_back(line.text.substr(prefix.size(), line.text.find(' ', prefix.size()) - prefix.size()));
            }
        }
        return names;
    }

    HostHarness harness;
};

TEST_F(HostStartTest, PlainStartSetsTheFlagsTheDefaultSearchPathAndImportsInit) {
    harness.files.Add("init.py", "started = True\n");
    ASSERT_TRUE(harness.Start("script"));
    EXPECT_TRUE(Python::Instance().IsInitialized());
    EXPECT_EQ(Py_NoSiteFlag, 1);
    EXPECT_EQ(Py_DontWriteBytecodeFlag, 1);
    EXPECT_EQ(Py_IgnoreEnvironmentFlag, 1);
    EXPECT_EQ(Py_OptimizeFlag, 0);
    EXPECT_EQ(Eval("__import__('sys').path"), "['script', 'script/lib', 'script/engine', 'script/engine/common']");
    EXPECT_EQ(Eval("'site' in __import__('sys').modules"), "False");
    EXPECT_EQ(Eval("__import__('init').started"), "True");
    EXPECT_EQ(Eval("__import__('init').__file__"), "'script/init.py'");
    EXPECT_EQ(Eval("repr(type(__import__('sys').stdout))"), "\"<type 'C_debug.logoutput'>\"");
    EXPECT_EQ(Eval("__import__('sys').stdout is __import__('sys').stderr"), "True");
}

TEST_F(HostStartTest, ModuleInitAndStartPublishTheHostAndNameTheChannels) {
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(harness.registry.GetInterface("IPython_1.15"), static_cast<IPython*>(&Python::Instance()));
    EXPECT_NE(script::GetScriptFactory(), nullptr);
    EXPECT_EQ(harness.log.ChannelName(23), "PYTHON");
    EXPECT_EQ(harness.log.ChannelName(13), "SCRIPT");
}

TEST_F(HostStartTest, BuiltInModulesComeInTheirOrderAndMissingOnesAreSkippedWithOneLine) {
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(Eval("'C_debug' in __import__('sys').builtin_module_names or "
                   "'C_debug' in __import__('sys').modules"),
              "True");
    const std::vector<std::string> expected = {
        "math3d",  "render",   "game3d",   "C_file",          "package",           "profiling",
        "binding", "_tinyxml", "zorodero", "msgpack._packer", "msgpack._unpacker", "taggeddict",
        "bindict", "zjson",    "telepat"};
    EXPECT_EQ(SkippedModules(), expected);
}

TEST_F(HostStartTest, TheAudioModuleIsAskedForOnlyWhenTheAudioServiceExists) {
    int audioService = 0;
    harness.Publish("IAudio_1.16", &audioService);
    ASSERT_TRUE(harness.Start());
    const std::vector<std::string> skipped = SkippedModules();
    ASSERT_GE(skipped.size(), 8u);
    EXPECT_EQ(skipped[7], "audio");
}

TEST_F(HostStartTest, AValidRedirectionScriptLeavesOnlyTheRootOnThePathAndOptimizes) {
    harness.files.Add("redirect.zbs", CompiledScriptHeader() + MarshalCompiled("value = 42\n", "redirect"));
    const uint32_t errorsBefore = Python::Instance().GetErrorCount();
    ASSERT_TRUE(harness.Start("script"));
    EXPECT_EQ(Eval("__import__('sys').path"), "['script']");
    EXPECT_EQ(Eval("__import__('sys').modules['redirect'].value"), "42");
    EXPECT_EQ(Py_OptimizeFlag, 1);
    EXPECT_EQ(Python::Instance().GetErrorCount(), errorsBefore);
}

TEST_F(HostStartTest, ThePresentOptimizeOptionWinsOverTheRedirection) {
    OptimizeOption().found = true;
    OptimizeOption().value = false;
    harness.files.Add("redirect.zbs", CompiledScriptHeader() + MarshalCompiled("", "redirect"));
    ASSERT_TRUE(harness.Start("script"));
    EXPECT_EQ(Eval("__import__('sys').path"), "['script']");
    EXPECT_EQ(Py_OptimizeFlag, 0);
}

TEST_F(HostStartTest, ThePresentOptimizeOptionTurnsOptimizingOnWithoutRedirection) {
    OptimizeOption().found = true;
    OptimizeOption().value = true;
    ASSERT_TRUE(harness.Start("script"));
    EXPECT_EQ(Py_OptimizeFlag, 1);
}

TEST_F(HostStartTest, BareMarshalDataIsARedirectionScriptToo) {
    harness.files.Add("redirect.zbs", MarshalCompiled("value = 7\n", "redirect"));
    ASSERT_TRUE(harness.Start("root"));
    EXPECT_EQ(Eval("__import__('sys').path"), "['root']");
}

class BrokenRedirectTest : public HostStartTest, public ::testing::WithParamInterface<int> {};

TEST_P(BrokenRedirectTest, ABrokenRedirectionIsReportedAndTheDefaultPathUsed) {
    const std::vector<std::string> contents = {
        CompiledScriptHeader() + "garbage",
        CompiledScriptHeader() + MarshalCompiled("raise ValueError('no redirect')\n", "redirect"),
        CompiledScriptHeader() + std::string("i\x05\0\0\0", 5),
    };
    harness.files.Add("redirect.zbs", contents[GetParam()]);
    const uint32_t errorsBefore = Python::Instance().GetErrorCount();
    ASSERT_TRUE(harness.Start("script"));
    EXPECT_EQ(Eval("__import__('sys').path"), "['script', 'script/lib', 'script/engine', 'script/engine/common']");
    EXPECT_EQ(Eval("'redirect' in __import__('sys').modules"), "False");
    EXPECT_EQ(Python::Instance().GetErrorCount(), errorsBefore + 1);
    EXPECT_EQ(harness.log.Count("SCRIPT ERROR ****"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Contents, BrokenRedirectTest, ::testing::Values(0, 1, 2));

TEST_F(HostStartTest, InitMayBeACompiledScriptWithOurHeader) {
    harness.files.Remove("init.py");
    harness.files.Add("init.pyc", CompiledScriptHeader() + MarshalCompiled("compiled = 1\n", "init"));
    ASSERT_TRUE(harness.Start("script"));
    EXPECT_EQ(Eval("__import__('init').compiled"), "1");
}

TEST_F(HostStartTest, ACompiledInitWithAnotherMagicFailsTheStart) {
    harness.files.Remove("init.py");
    harness.files.Add("init.pyc", std::string("\x03\xf3\r\n\0\0\0\0", 8) + MarshalCompiled("compiled = 1\n", "init"));
    EXPECT_FALSE(harness.Start("script"));
    EXPECT_EQ(harness.log.Count("Load init module failed!"), 1u);
    EXPECT_EQ(harness.log.Count("Bad magic number in script/init.pyc"), 1u);
}

TEST_F(HostStartTest, AMissingInitFailsTheStartWithTheErrorPrinted) {
    harness.files.Remove("init.py");
    const uint32_t errorsBefore = Python::Instance().GetErrorCount();
    EXPECT_FALSE(harness.Start("script"));
    EXPECT_TRUE(Python::Instance().IsInitialized());
    EXPECT_EQ(harness.log.Count("Load init module failed!"), 1u);
    EXPECT_EQ(harness.log.Count("ImportError: No module named init"), 1u);
    EXPECT_EQ(Python::Instance().GetErrorCount(), errorsBefore + 1);
}

TEST_F(HostStartTest, PrintedTextReachesTheScriptChannelLineByLine) {
    harness.files.Add("init.py", "print 'hello'\nprint 'a', 'b'\n");
    ASSERT_TRUE(harness.Start());
    std::vector<std::string> printed;
    for (const auto& line : harness.log.Lines()) {
        if (line.channel == 13 && line.level == 40) {
            printed.push_back(line.text);
        }
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"hello", "a b"}));
}

TEST_F(HostStartTest, PackagesAndSubmodulesImportFromTheScriptFiles) {
    harness.files.Add("engine/common/tools/__init__.py", "name = 'tools'\n");
    harness.files.Add("engine/common/tools/helper.pyc",
                      CompiledScriptHeader() + MarshalCompiled("answer = 41 + 1\n", "helper"));
    harness.files.Add("init.py", "from tools import helper\nanswer = helper.answer\n");
    ASSERT_TRUE(harness.Start("script"));
    EXPECT_EQ(Eval("__import__('init').answer"), "42");
    EXPECT_EQ(Eval("__import__('tools').__path__"), "['script/engine/common/tools']");
    EXPECT_EQ(Eval("__import__('tools.helper').helper.__file__"), "'script/engine/common/tools/helper.pyc'");
}

TEST_F(HostStartTest, PreReleaseClearsTheModulesScriptsLoadedAndKeepsTheEngineModules) {
    harness.files.Add("late.py", "value = 3\n");
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(Exec("import sys, late, C_debug\nkept = (sys.modules['late'], C_debug)\n"));
    Python::Instance().Prerelease();
    EXPECT_EQ(Eval("kept[0].value"), "None");
    EXPECT_EQ(Eval("sorted(k for k, v in vars(kept[0]).items() if v is not None)"), "['__builtins__']");
    EXPECT_EQ(Eval("callable(kept[1].message)"), "True");
    EXPECT_EQ(harness.log.Count("Clear module \"late\""), 1u);
    EXPECT_EQ(harness.log.Count("Clear module \"C_debug\""), 0u);
    EXPECT_EQ(harness.log.Count("Clear module \"sys\""), 0u);
}

TEST_F(HostStartTest, PreReleaseReportsUncollectableGarbage) {
    harness.files.Add("cycle.py",
                      "class Held(object):\n"
                      "    def __del__(self):\n"
                      "        pass\n"
                      "first = Held()\nsecond = Held()\nfirst.other = second\nsecond.other = first\n");
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(Exec("import cycle\n"));
    Python::Instance().Prerelease();
    EXPECT_EQ(harness.log.Count("*** Python garbage: ***"), 1u);
    EXPECT_EQ(harness.log.Count("<cycle.Held object at "), 2u);
}

TEST_F(HostStartTest, ARootThatDoesNotFitIsRefusedBeforeTheInterpreterStarts) {
    const std::string root(Python::kScriptRootSize, 'r');
    EXPECT_FALSE(harness.Start(root.c_str()));
    EXPECT_FALSE(Python::Instance().IsInitialized());
    EXPECT_EQ(harness.log.Count("Script root too long"), 1u);
}

TEST_F(HostStartTest, ASecondInitIsRefusedWhileTheInterpreterRuns) {
    ASSERT_TRUE(harness.Start());
    EXPECT_FALSE(Python::Instance().Init(0, "script"));
}

int g_recordMode = 0;

TEST_F(HostStartTest, RecordAndReplayModesInstallTheirHooks) {
    GetHostExtensions().installRecordHooks = [](int32_t mode) { g_recordMode = mode; };
    g_recordMode = 0;
    ASSERT_TRUE(harness.Start("script", 2));
    EXPECT_EQ(g_recordMode, 2);
}

TEST_F(HostStartTest, APlainRunInstallsNoRecordHooks) {
    GetHostExtensions().installRecordHooks = [](int32_t mode) { g_recordMode = mode; };
    g_recordMode = -1;
    ASSERT_TRUE(harness.Start("script", 0));
    EXPECT_EQ(g_recordMode, -1);
}

}  // namespace
}  // namespace zubo::python::testing
