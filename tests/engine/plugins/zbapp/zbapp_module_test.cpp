// The module "zbapp.dll" and the script module zbapp in the embedded interpreter. The scripts reach the
// test through _zbapp_test: size(width, height) hands the process's plug-in a size message of a window
// the platform does not know (0 by 0 as a minimised window sends it); deliver() runs the module's hook as
// the script host does before each frame; count(text) counts the log's lines that hold the text; and
// prerelease() runs the module's pre-release.
#include "engine/plugins/zbapp/zbapp_module.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/client/module_table.h"
#include "engine/plugins/zbapp/zbapp_plugin.h"
#include "engine/python/plugins/python_api.h"
#include "engine/zbwin32/app_desc.h"
#include "platform/win32/win32_constants.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::app {
namespace {

struct TestState {
    python::testing::CaptureLog* log = nullptr;
    const PluginRecord* record = nullptr;
};
TestState g_test;

PyObject* Size(PyObject*, PyObject* args) {
    int width = 0;
    int height = 0;
    if (!PyArg_ParseTuple(args, "ii", &width, &height)) {
        return nullptr;
    }
    static const win32::AppDesc desc{};
    const auto window = reinterpret_cast<winapi::HWND>(static_cast<intptr_t>(0x5150));
    ZBAppPlugin::Instance()->WndProc(desc, window, winapi::WM_SIZE, width == 0 ? winapi::SIZE_MINIMIZED : 0,
                                     width == 0 ? 0 : winapi::MAKELPARAM(width, height));
    Py_RETURN_NONE;
}

PyObject* Deliver(PyObject*, PyObject*) {
    g_test.record->frame(0);
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* Count(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    return PyInt_FromSize_t(g_test.log->Count(text));
}

PyObject* Prerelease(PyObject*, PyObject*) {
    GetIntf()->Prerelease();
    Py_RETURN_NONE;
}

PyMethodDef g_testFunctions[] = {
    {"size", Size, METH_VARARGS, nullptr},   {"deliver", Deliver, METH_NOARGS, nullptr},
    {"count", Count, METH_VARARGS, nullptr}, {"prerelease", Prerelease, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

TEST(ZBAppModuleTest, TheScriptEntryWaitsForTheModuleWhichIsInTheClientsTable) {
    EXPECT_EQ(InitPlugin(nullptr), nullptr) << "no module yet";
    IModule* module = GetIntf();
    EXPECT_EQ(GetIntf(), module);
    bool entered = false;
    for (const client::ModuleTableEntry& entry : client::GetModuleTable()) {
        if (std::string(entry.name) == "zbapp.dll") {
            entered = entry.getIntf == &GetIntf && entry.initPlugin == &InitPlugin;
        }
    }
    EXPECT_TRUE(entered);
}

TEST(ZBAppModuleTest, TheScriptModuleFollowsThePluginsOrientation) {
    python::testing::HostHarness harness{true};
    harness.files.SetDiskRoot(ZUBO_ZBAPP_SCRIPTS);
    ASSERT_TRUE(harness.Start(ZUBO_ZBAPP_SCRIPTS));
    // The interpreter's standard library (unittest, the GBK codec) and the tests' helpers.
    ASSERT_TRUE(python::testing::AddStandardLibrary(ZUBO_SCRIPT_TEST_SUPPORT));
    const PyGILState_STATE state = PyGILState_Ensure();
    Py_InitModule("_zbapp_test", g_testFunctions);
    PyGILState_Release(state);
    g_test.log = &harness.log;
    IModule* module = GetIntf();
    ASSERT_TRUE(module->Init(&harness.registry));
    ASSERT_TRUE(module->Start(&harness.registry));
    g_test.record = static_cast<const PluginRecord*>(InitPlugin(nullptr));
    ASSERT_NE(g_test.record, nullptr);
    EXPECT_TRUE(python::testing::RunUnittestModule("test_zbapp_module"));
    module->Prerelease();
    harness.Shutdown();
}

}  // namespace
}  // namespace zubo::app
