#include <Python.h>

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/python/init_time_job.h"
#include "engine/python/py_object_plus.h"
#include "engine/python/python.h"
#include "engine/python/type_object_init.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

std::vector<std::string> g_runs;

class NamedJob final : public Script::InitTimeJob {
public:
    NamedJob(int32_t rung, std::string name) : InitTimeJob(rung), name(std::move(name)) {}
    void Run() override { g_runs.push_back(name); }

private:
    std::string name;
};

TEST(InitTimeJobTest, JobsRunByRungThenInConstructionOrderAndAreForgotten) {
    g_runs.clear();
    NamedJob first(1, "first of rung 1");
    NamedJob zero(0, "rung 0");
    NamedJob second(1, "second of rung 1");
    { NamedJob gone(0, "destroyed before the run"); }
    Script::RunInitTimeJobs();
    EXPECT_EQ(g_runs, (std::vector<std::string>{"rung 0", "first of rung 1", "second of rung 1"}));
    Script::RunInitTimeJobs();
    EXPECT_EQ(g_runs.size(), 3u);
    NamedJob late(5, "late");
    Script::RunInitTimeJobs();
    EXPECT_EQ(g_runs.back(), "late");
}

int g_attributeRuns = 0;

class ScriptObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(harness.Start()); }
    void TearDown() override { harness.Shutdown(); }

    HostHarness harness;
};

TEST_F(ScriptObjectsTest, LinksPublishTypesAndAddClassAttributes) {
    static PyTypeObject published;
    InitTypeObject(published, "made_up.Thing", sizeof(PyObject));
    g_attributeRuns = 0;
    PyFactoryMethodLink link("made_up", "Thing", &published);
    PyClassAttributesLink attributes([] { ++g_attributeRuns; });
    Script::RunInitTimeJobs();
    EXPECT_EQ(g_attributeRuns, 1);
    EXPECT_EQ(Eval("__import__('sys').modules['made_up'].Thing.__dict__['__module__']"), "'made_up'");
    EXPECT_EQ(Eval("__import__('sys').modules['made_up'].Thing.__dict__['__name__']"), "'Thing'");
}

TEST_F(ScriptObjectsTest, AnEngineObjectIsALiveScriptObjectFromConstruction) {
    auto* object = new PyObjectPlus(PyObjectPlus::Type());
    PyObject* script = object->GetScriptObject();
    EXPECT_EQ(static_cast<void*>(script), static_cast<void*>(object));
    EXPECT_EQ(Py_REFCNT(script), 1);
    EXPECT_EQ(Py_TYPE(script), PyObjectPlus::Type());
    EXPECT_TRUE(object->IsReady());
    // The last reference frees the memory through free(), which new took it from.
    Py_DECREF(script);
}

TEST_F(ScriptObjectsTest, AnObjectOfTheTypesAllocatorIsFreedThroughIt) {
    PyTypeObject* type = PyObjectPlus::Type();
    void* memory = type->tp_alloc(type, 0);
    ASSERT_NE(memory, nullptr);
    auto* object = new (memory) PyObjectPlus(type);
    object->SetOwnedByType(true);
    Py_DECREF(object->GetScriptObject());
}

TEST_F(ScriptObjectsTest, ADeferredPartIsReadiedWhenItsScriptObjectIsFirstHandedOut) {
    auto* object = new PyObjectPlus(PyObjectPlus::Type(), /*deferReady=*/true);
    EXPECT_FALSE(object->IsReady());
    PyObject* script = object->GetScriptObject();
    EXPECT_TRUE(object->IsReady());
    EXPECT_EQ(Py_REFCNT(script), 1);
    Py_DECREF(script);
}

TEST_F(ScriptObjectsTest, ClassLevelAttributesSetThroughTheMetaclassEntryAreSeenAtOnce) {
    ASSERT_TRUE(
        Exec("class Shape(object):\n    pass\nshape = Shape()\n"
             "try:\n    shape.kind\nexcept AttributeError:\n    pass\n"));
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* shapeClass = PyObject_GetAttrString(main, "Shape");
    PyObject* name = PyString_FromString("kind");
    PyObject* value = PyInt_FromLong(3);
    // The failed look-up above is in the interpreter's per-type attribute cache.
    ASSERT_EQ(PyObjectPlus::SetClassAttribute(shapeClass, name, value), 0);
    EXPECT_EQ(Eval("shape.kind"), "3");
    PyObject* fromClass = PyObjectPlus::GetClassAttribute(shapeClass, name);
    ASSERT_NE(fromClass, nullptr);
    EXPECT_EQ(PyInt_AsLong(fromClass), 3);
    ASSERT_EQ(PyObjectPlus::SetClassAttribute(shapeClass, name, nullptr), 0);
    EXPECT_EQ(Eval("hasattr(shape, 'kind')"), "False");
    Py_DECREF(fromClass);
    Py_DECREF(name);
    Py_DECREF(value);
    Py_DECREF(shapeClass);
}

TEST_F(ScriptObjectsTest, TextLeftPendingIsLoggedOnceWhenTheInterpreterEnds) {
    ASSERT_TRUE(Exec("import sys\nsys.stdout.write('done\\nleft over')\n"));
    EXPECT_EQ(harness.log.Count("done"), 1u);
    EXPECT_EQ(harness.log.Count("left over"), 0u);
    harness.Shutdown();
    EXPECT_EQ(harness.log.Count("left over"), 1u);
    for (const auto& line : harness.log.Lines()) {
        if (line.text == "left over") {
            EXPECT_EQ(line.level, 40);
        }
    }
}

}  // namespace
}  // namespace zubo::python::testing
