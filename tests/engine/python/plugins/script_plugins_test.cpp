#include <Python.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/game/library_mgr.h"
#include "engine/python/host_extensions.h"
#include "engine/python/plugins/python_api_table.h"
#include "engine/python/plugins/script_plugins.h"
#include "engine/python/python.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

class ScriptPluginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Publish("ILibraryMgr_1.0", static_cast<game::ILibraryMgr*>(&libraries));
        ASSERT_TRUE(harness.Start());
        ASSERT_TRUE(Exec("plugin_calls = []"));
    }
    void TearDown() override { harness.Shutdown(); }

    // The calls the given plug-ins made, in order. Plug-ins loaded earlier in the process keep
    // their records, so other plug-ins' calls are left out.
    std::string Calls(const std::string& plugins) {
        return Eval("[c for c in plugin_calls if c.split()[0] in " + plugins + "]");
    }

    HostHarness harness;
    game::LibraryMgr libraries{&harness.registry};
    Python& host = Python::Instance();
};

TEST(PythonApiTest, BothVersionsNameOneTableAndOtherNamesNone) {
    void* table = GetPythonApi("PythonApi2.0");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(GetPythonApi("PythonApi2.1"), table);
    for (const char* other : {"PythonApi2.2", "PythonApi1.0", "pythonapi2.0", "", "PythonApi2.0 "}) {
        EXPECT_EQ(GetPythonApi(other), nullptr) << other;
    }
    EXPECT_EQ(GetPythonApi(nullptr), nullptr);
}

TEST(PythonApiTest, TheTableHoldsTheWordOneAfterItsEntries) {
    auto* object = static_cast<const uint8_t*>(GetPythonApi("PythonApi2.1"));
    int32_t word = 0;
    std::memcpy(&word, object + sizeof(void*), sizeof(word));
    EXPECT_EQ(word, 1);
}

TEST_F(ScriptPluginsTest, TheHostHandsOutTheTable) {
    EXPECT_EQ(host.GetPythonApi("PythonApi2.1"), GetPythonApi("PythonApi2.0"));
    EXPECT_EQ(host.GetPythonApi("IPython_1.15"), nullptr);
}

TEST_F(ScriptPluginsTest, EveryEntryGivesWhatTheInterpreterGives) {
    ASSERT_TRUE(host.LoadPlugin("probe_plugin.dll"));
    const std::string run = std::string("import sys\n") + "sys.path.extend('" + Py_GetPath() +
                            "'.split(':'))\n"
                            "import StringIO\n"
                            "sys.path.append('" ZUBO_PLUGIN_SCRIPTS
                            "')\n"
                            "import unittest, api_table_checks\n"
                            "report = StringIO.StringIO()\n"
                            "result = unittest.TextTestRunner(stream=report, verbosity=2).run(\n"
                            "    unittest.defaultTestLoader.loadTestsFromModule(api_table_checks))\n";
    ASSERT_TRUE(Exec(run)) << ::testing::PrintToString(harness.log.Texts());
    EXPECT_EQ(Eval("(result.testsRun > 20, len(result.failures), len(result.errors))"), "(True, 0, 0)")
        << Eval("report.getvalue()");
    // Addresses the script cannot see.
    const std::pair<int, const void*> addresses[] = {
        {96, reinterpret_cast<const void*>(&PyType_GenericNew)},
        {102, reinterpret_cast<const void*>(&PyObject_GenericGetAttr)},
        {132, &harness.registry},
        {137, reinterpret_cast<const void*>(&PyType_GenericAlloc)},
        {138, reinterpret_cast<const void*>(&PyObject_Free)},
        {202, PyThreadState_Get()},
        {204, PyThreadState_Get()},
        {207, PyInterpreterState_Head()},
        {210, PyInterpreterState_Next(PyInterpreterState_Head())},
    };
    for (const auto& [index, address] : addresses) {
        EXPECT_EQ(Eval("__import__('api_probe').call(" + std::to_string(index) + ", 0)"),
                  std::to_string(reinterpret_cast<uintptr_t>(address)) + "L")
            << index;
    }
    EXPECT_EQ(Eval("__import__('api_probe').call(210, 1)"),
              std::to_string(reinterpret_cast<uintptr_t>(PyThreadState_Next(PyThreadState_Get()))) + "L");
}

TEST_F(ScriptPluginsTest, FrameAndShutdownEntriesRunInLoadOrder) {
    ASSERT_TRUE(host.LoadPlugin("first_plugin.dll"));
    ASSERT_TRUE(host.LoadPlugin("second_plugin.dll"));
    // Loaded again: its entry runs again, its record stays listed once.
    ASSERT_TRUE(host.LoadPlugin("first_plugin.dll"));
    EXPECT_EQ(Calls("('first', 'second')"), "['first init', 'second init', 'first init']");
    ASSERT_TRUE(Exec("plugin_calls[:] = []"));
    host.TickLogic();
    host.TickLogic();
    EXPECT_EQ(Calls("('first', 'second')"), "['first frame', 'second frame', 'first frame', 'second frame']");
    ASSERT_TRUE(Exec("plugin_calls[:] = []"));
    host.Prerelease();
    EXPECT_EQ(Calls("('first', 'second')"), "['first shutdown', 'second shutdown']");
}

TEST_F(ScriptPluginsTest, APluginWithOnlyInitIsCalledOnceAndNeverAgain) {
    const size_t before = GetPluginRecordCount();
    ASSERT_TRUE(host.LoadPlugin("init_only_plugin.dll"));
    EXPECT_EQ(GetPluginRecordCount(), before);
    host.TickLogic();
    host.Prerelease();
    EXPECT_EQ(Calls("('init_only',)"), "['init_only init']");
}

TEST_F(ScriptPluginsTest, ANullRecordUnloadsThePluginWithALine) {
    EXPECT_FALSE(host.LoadPlugin("null_record_plugin.dll"));
    EXPECT_EQ(harness.log.Count("Plugin (null_record_plugin.dll) has not been initialized!"), 1u);
    EXPECT_EQ(libraries.Find("null_record_plugin.dll"), nullptr);
    host.TickLogic();
    EXPECT_EQ(Calls("('null_record',)"), "['null_record init']");
}

TEST_F(ScriptPluginsTest, MissingLibrariesAndEntriesFailQuietly) {
    EXPECT_FALSE(host.LoadPlugin("no_entry_plugin.dll"));
    EXPECT_EQ(libraries.Find("no_entry_plugin.dll"), nullptr);
    EXPECT_FALSE(host.LoadPlugin("no_such_plugin_anywhere.dll"));
    EXPECT_FALSE(host.LoadPlugin(nullptr));
    EXPECT_EQ(harness.log.Count("has not been initialized"), 0u);
}

}  // namespace
}  // namespace zubo::python::testing
