// The module "zbmapview.dll" and the script module mapview in the embedded interpreter, with the
// loopback stand-in of the service for its views. The scripts reach the test through _mapview_test:
// post(success, lat, lng, type) queues a position result and post_search(success, id, json) a search
// result as the request's thread would; idle() runs the host plug-in's idle pass; wait_for_map(view)
// waits until the view's page answers; deliver() runs the module's hook as the script host does before
// each frame; count(text) counts the log's lines that hold the text; and has_display() tells whether
// views can be made.
#include "engine/plugins/mapview/mapview_module.h"

#include <Python.h>
#include <gtest/gtest.h>

#include "engine/plugins/mapview/mapview_events.h"
#include "engine/plugins/mapview/mapview_plugin.h"
#include "engine/plugins/mapview/py_map_view.h"
#include "engine/zbwin32/app_desc.h"
#include "tests/engine/plugins/mapview/mapview_test_support.h"
#include "tests/engine/plugins/plugin_module_checks.h"
#include "tests/support/working_folder.h"

namespace zubo::mapview {
namespace {

PyObject* Post(PyObject*, PyObject* args) {
    PyObject* success = nullptr;
    auto result = std::make_shared<CoordEventParam>();
    if (!PyArg_ParseTuple(args, "Oddi", &success, &result->latitude, &result->longitude, &result->coordType)) {
        return nullptr;
    }
    result->success = PyObject_IsTrue(success) == 1;
    AddMapViewEvent("mapview", MAPVIEW_EVENT_COORD, result);
    Py_RETURN_NONE;
}

PyObject* PostSearch(PyObject*, PyObject* args) {
    PyObject* success = nullptr;
    const char* json = nullptr;
    auto result = std::make_shared<GeoSearchEventParam>();
    if (!PyArg_ParseTuple(args, "Oiz", &success, &result->requestId, &json)) {
        return nullptr;
    }
    result->success = PyObject_IsTrue(success) == 1;
    if (json != nullptr) {
        result->json = std::make_unique<std::string>(json);
    }
    AddMapViewEvent("mapview", MAPVIEW_EVENT_GEO_SEARCH, result);
    Py_RETURN_NONE;
}

PyObject* Idle(PyObject*, PyObject*) {
    static const win32::AppDesc desc{};
    Py_BEGIN_ALLOW_THREADS ZBMapViewPlugin::Instance()->OnIdle(desc, nullptr);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

PyObject* WaitForMapOf(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object)) {
        return nullptr;
    }
    auto* view = reinterpret_cast<MapViewObject*>(object);
    bool ready = false;
    if (view->holder != nullptr) {
        Py_BEGIN_ALLOW_THREADS ready = testing::WaitForMap(**view->holder);
        Py_END_ALLOW_THREADS
    }
    return PyBool_FromLong(ready ? 1 : 0);
}

bool g_display = false;

PyObject* HasDisplay(PyObject*, PyObject*) { return PyBool_FromLong(g_display ? 1 : 0); }

PyMethodDef g_testFunctions[] = {
    {"post", Post, METH_VARARGS, nullptr},
    {"post_search", PostSearch, METH_VARARGS, nullptr},
    {"idle", Idle, METH_NOARGS, nullptr},
    {"wait_for_map", WaitForMapOf, METH_VARARGS, nullptr},
    {"has_display", HasDisplay, METH_NOARGS, nullptr},
    {"deliver", python::testing::DeliverPluginEvents, METH_NOARGS, nullptr},
    {"count", python::testing::CountLogLines, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

TEST(MapViewModuleTest, TheScriptEntryWaitsForTheModuleWhichIsInTheClientsTable) {
    plugins::testing::ExpectModuleEntries("zbmapview.dll", &GetIntf, &InitPlugin);
}

class MapViewScriptTest : public testing::ServedMapTest {};

TEST_F(MapViewScriptTest, TheScriptModuleDrivesTheViewsAndHearsTheResults) {
    g_display = ::zubo::testing::AcquireDisplay();
    const zubo::testing::WorkingFolderScope folder(scratch.Path());
    python::testing::HostHarness harness{true};
    ASSERT_NO_FATAL_FAILURE(plugins::testing::StartModule(harness, ZUBO_MAPVIEW_SCRIPTS, ZUBO_SCRIPT_TEST_SUPPORT,
                                                          "_mapview_test", g_testFunctions, &GetIntf, &InitPlugin));
    // The module's own adapter, the engine log's, is the harness's capture.
    EXPECT_TRUE(python::testing::RunUnittestModule("test_mapview_module"));
    GetIntf()->Prerelease();
    harness.Shutdown();
}

}  // namespace
}  // namespace zubo::mapview
