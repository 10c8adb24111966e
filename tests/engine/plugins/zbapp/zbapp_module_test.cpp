// The module "zbapp.dll" and the script module zbapp in the embedded interpreter. The scripts reach the
// test through _zbapp_test: size(width, height) hands the process's plug-in a size message of a window
// the platform does not know (0 by 0 as a minimised window sends it); deliver() runs the module's hook as
// the script host does before each frame; count(text) counts the log's lines that hold the text; and
// prerelease() runs the module's pre-release.
#include "engine/plugins/zbapp/zbapp_module.h"

#include <Python.h>
#include <gtest/gtest.h>

#include "engine/plugins/zbapp/zbapp_plugin.h"
#include "engine/zbwin32/app_desc.h"
#include "platform/win32/win32_constants.h"
#include "tests/engine/plugins/plugin_module_checks.h"

namespace zubo::app {
namespace {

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

PyObject* Prerelease(PyObject*, PyObject*) {
    GetIntf()->Prerelease();
    Py_RETURN_NONE;
}

PyMethodDef g_testFunctions[] = {
    {"size", Size, METH_VARARGS, nullptr},
    {"deliver", python::testing::DeliverPluginEvents, METH_NOARGS, nullptr},
    {"count", python::testing::CountLogLines, METH_VARARGS, nullptr},
    {"prerelease", Prerelease, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

TEST(ZBAppModuleTest, TheScriptEntryWaitsForTheModuleWhichIsInTheClientsTable) {
    plugins::testing::ExpectModuleEntries("zbapp.dll", &GetIntf, &InitPlugin);
}

TEST(ZBAppModuleTest, TheScriptModuleFollowsThePluginsOrientation) {
    python::testing::HostHarness harness{true};
    ASSERT_NO_FATAL_FAILURE(plugins::testing::StartModule(harness, ZUBO_ZBAPP_SCRIPTS, ZUBO_SCRIPT_TEST_SUPPORT,
                                                          "_zbapp_test", g_testFunctions, &GetIntf, &InitPlugin));
    EXPECT_TRUE(python::testing::RunUnittestModule("test_zbapp_module"));
    GetIntf()->Prerelease();
    harness.Shutdown();
}

}  // namespace
}  // namespace zubo::app
