#pragma once

// What the tests of the plug-in modules (engine/plugins/plugin_module.h) share: the check of a module's
// entries in the client's table, and the start of a module and its script side in the embedded
// interpreter, whose record the helper functions of tests/engine/python/support/plugin_test_functions.h
// reach.

#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/client/module_table.h"
#include "engine/game/i_library_loader.h"
#include "engine/game/i_module.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/plugin_test_functions.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::plugins::testing {

// The script entry answers null until GetIntf has made the module, GetIntf always the same module, and
// the client's table holds both under the library's name. Only a process's first look sees no module.
inline void ExpectModuleEntries(const char* library, game::GetIntfFunction getIntf,
                                game::InitPluginFunction initPlugin) {
    EXPECT_EQ(initPlugin(nullptr), nullptr) << "no module yet";
    IModule* module = getIntf();
    EXPECT_EQ(getIntf(), module);
    bool entered = false;
    for (const client::ModuleTableEntry& entry : client::GetModuleTable()) {
        if (std::string(entry.name) == library) {
            entered = entry.getIntf == getIntf && entry.initPlugin == initPlugin;
        }
    }
    EXPECT_TRUE(entered) << library;
}

// The script host over the scripts' folder with the interpreter's standard library (unittest, gc, weakref,
// the GBK codec) and the tests' helpers from `support`, the test's helper module, then the module's Init
// and Start and its script side.
inline void StartModule(python::testing::HostHarness& harness, const char* scripts, const char* support,
                        const char* helperName, PyMethodDef* helpers, game::GetIntfFunction getIntf,
                        game::InitPluginFunction initPlugin) {
    harness.files.SetDiskRoot(scripts);
    ASSERT_TRUE(harness.Start(scripts));
    ASSERT_TRUE(python::testing::AddStandardLibrary(support));
    const PyGILState_STATE state = PyGILState_Ensure();
    Py_InitModule(helperName, helpers);
    PyGILState_Release(state);
    python::testing::g_pluginTest.log = &harness.log;
    IModule* module = getIntf();
    ASSERT_TRUE(module->Init(&harness.registry));
    ASSERT_TRUE(module->Start(&harness.registry));
    python::testing::g_pluginTest.record = static_cast<const PluginRecord*>(initPlugin(nullptr));
    ASSERT_NE(python::testing::g_pluginTest.record, nullptr);
}

}  // namespace zubo::plugins::testing
