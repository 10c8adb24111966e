/*
 * Checks how engine objects live as Python 2 objects, and how start-up jobs publish their types.
 * The object tests start an interpreter through the harness, create objects with a reference count
 * of one, and then look at them from both C++ and evaluated script text. Lifetime is observed
 * through destructor counters and weak references. The holder and tracked types are static and
 * filled in on first use, so a later request returns the same type object.
 */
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

// Shared by all jobs, so the test clears it before it constructs any.
std::vector<std::string> g_runs;

class NamedJob final : public Script::InitTimeJob {
public:
    NamedJob(int32_t rung, std::string name) : InitTimeJob(rung), name(std::move(name)) {}
    void Run() override { g_runs.push_back(name); }

private:
    std::string name;
};

// A lower rung runs first, and equal rungs keep construction order. A job destroyed before the run
// drops out, a second run repeats nothing, and a job constructed after a run is still picked up by
// the next one.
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
    // Static because the module keeps referring to the type until the harness shuts down, which
    // happens after the test body has returned.
    static PyTypeObject published;
    InitTypeObject(published, "made_up.Thing", sizeof(PyObject));
    g_attributeRuns = 0;
    // Both links only take effect when the jobs run, so they are constructed first and stay in
    // scope across the call.
    PyFactoryMethodLink link("made_up", "Thing", &published);
    PyClassAttributesLink attributes([] { ++g_attributeRuns; });
    Script::RunInitTimeJobs();
    EXPECT_EQ(g_attributeRuns, 1);
    // Eval yields the repr, hence the inner quotes. The dotted name "made_up.Thing" is split into
    // the module and the bare type name.
    EXPECT_EQ(Eval("__import__('sys').modules['made_up'].Thing.__dict__['__module__']"), "'made_up'");
    EXPECT_EQ(Eval("__import__('sys').modules['made_up'].Thing.__dict__['__name__']"), "'Thing'");
}

TEST_F(ScriptObjectsTest, AnEngineObjectIsALiveScriptObjectFromConstruction) {
    auto* object = new PyObjectPlus(PyObjectPlus::Type());
    PyObject* script = object->GetScriptObject();
    // The header lies inside the object, after its virtual-table pointer.
    EXPECT_EQ(PyObjectPlus::FromScript(script), object);
    EXPECT_NE(static_cast<void*>(script), static_cast<void*>(object));
    // This single reference belongs to the test, and GetScriptObject does not add another.
    EXPECT_EQ(Py_REFCNT(script), 1);
    EXPECT_EQ(Py_TYPE(script), PyObjectPlus::Type());
    EXPECT_TRUE(object->IsReady());
    // A script object that is not an engine object gives null instead of a wrong cast.
    EXPECT_EQ(PyObjectPlus::FromScript(Py_None), nullptr);
    // The last reference gives the memory back to the class's delete, which new took it from.
    Py_DECREF(script);
}

// A collectable engine object that holds one script object.
struct Holder final : public PyObjectPlus {
    explicit Holder(PyTypeObject* type) : PyObjectPlus(type) {}
    ~Holder() override {
        Py_XDECREF(held);
        ++g_holdersFreed;
    }
    // The collector finds the cycle through this visit. A nonzero result from the visitor is
    // passed back, and an empty holder reports nothing.
    int VisitReferences(ReferenceVisitor visit, void* argument) override {
        return held != nullptr ? visit(held, argument) : 0;
    }
    // Py_CLEAR nulls the field before dropping the reference, so the destructor, which may run
    // during this very call, does not drop it a second time.
    void ClearReferences() override { Py_CLEAR(held); }

    static inline int g_holdersFreed = 0;
    PyObject* held = nullptr;
};

PyTypeObject g_holderType;

PyTypeObject* HolderType() {
    // The name is null only until the first call has filled the type in.
    if (g_holderType.tp_name == nullptr) {
        InitTypeObject(g_holderType, "Holder", sizeof(Holder));
        g_holderType.tp_base = PyObjectPlus::Type();
        PyObjectPlus::EnableWeakReferences(&g_holderType);
        PyObjectPlus::EnableCollection(&g_holderType);
    }
    return &g_holderType;
}

TEST_F(ScriptObjectsTest, ACollectableObjectInACycleIsFreedByTheCollector) {
    Holder::g_holdersFreed = 0;
    auto* holder = new Holder(HolderType());
    PyObject* script = holder->GetScriptObject();
    holder->StartCollection();
    // The repeated call checks that starting collection twice does no harm.
    holder->StartCollection();
    // holder -> list -> holder
    holder->held = PyList_New(0);
    // The list takes its own reference, so the holder's count is now 2: one for the test, one for
    // the list.
    ASSERT_EQ(PyList_Append(holder->held, script), 0);
    PyObject* weak = PyWeakref_NewRef(script, nullptr);
    // The test's reference comes from outside the cycle, so the collector must leave the holder
    // alone.
    ASSERT_TRUE(Exec("import gc\ngc.collect()"));
    EXPECT_EQ(Holder::g_holdersFreed, 0);
    // Leaves only the list's reference, which the holder itself keeps alive. Counting alone could
    // never free the pair.
    Py_DECREF(script);
    ASSERT_TRUE(Exec("gc.collect()"));
    EXPECT_EQ(Holder::g_holdersFreed, 1);
    EXPECT_EQ(PyWeakref_GetObject(weak), Py_None);
    Py_DECREF(weak);
    // An object the collector never saw goes by its count, as before.
    auto* plain = new Holder(HolderType());
    // StartCollection was not called for this one, so dropping its only reference must free it at
    // once.
    Py_DECREF(plain->GetScriptObject());
    EXPECT_EQ(Holder::g_holdersFreed, 2);
}

// A class in front of the script part, as the animator has its clip player first.
struct Counted {
    // With a virtual table and data of its own, this base puts the script part at an offset inside
    // the whole object.
    virtual ~Counted() = default;
    int32_t padding[5] = {};
};

int g_destroyed = 0;

struct Tracked final : public Counted, public PyObjectPlus {
    explicit Tracked(PyTypeObject* type) : PyObjectPlus(type) {}
    ~Tracked() override { ++g_destroyed; }
    float value = 1.5f;
};

PyTypeObject g_trackedType;

// The cast moves from the script part back to the whole object. It is valid because this accessor
// is only in the table of the tracked type.
PyObject* GetValue(PyObjectPlus& self) { return PyFloat_FromDouble(static_cast<Tracked&>(self).value); }

int SetValue(PyObjectPlus& self, PyObject* value) {
    // Only floats pass: an int such as 1 is refused too. The check comes before the write, so a
    // refused value leaves the old one in place.
    if (!PyFloat_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "value must be set to a float");
        return -1;
    }
    static_cast<Tracked&>(self).value = static_cast<float>(PyFloat_AsDouble(value));
    return 0;
}

// Listed without a setter, which makes the attribute read-only.
PyObject* GetConstant(PyObjectPlus&) { return PyInt_FromLong(7); }

PyTypeObject* TrackedType() {
    if (g_trackedType.tp_name == nullptr) {
        InitTypeObject(g_trackedType, "Tracked", sizeof(Tracked));
        g_trackedType.tp_base = PyObjectPlus::Type();
        PyObjectPlus::EnableWeakReferences(&g_trackedType);
        PyObjectPlus::SetAttributeTable(&g_trackedType,
                                        {{"value", GetValue, SetValue}, {"constant", GetConstant, nullptr}});
    }
    return &g_trackedType;
}

TEST_F(ScriptObjectsTest, TheLastReleaseRunsTheWholeObjectsDestructor) {
    g_destroyed = 0;
    auto* object = new Tracked(TrackedType());
    PyObject* script = object->GetScriptObject();
    EXPECT_EQ(PyObjectPlus::FromScript(script), static_cast<PyObjectPlus*>(object));
    object->IncRef();
    // The count goes 1, 2, 1 here, so the object survives. The later DecRef takes it to 0 and must
    // destroy the whole object, although it is called on a part that does not start at the
    // object's address.
    object->DecRef();
    EXPECT_EQ(g_destroyed, 0);
    // A weak reference does not raise the count. It has to read as None once the object is gone.
    PyObject* weak = PyWeakref_NewRef(script, nullptr);
    ASSERT_NE(weak, nullptr);
    EXPECT_EQ(PyWeakref_GetObject(weak), script);
    object->DecRef();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(PyWeakref_GetObject(weak), Py_None);
    Py_DECREF(weak);
}

TEST_F(ScriptObjectsTest, TheTypesAttributeHooksComeBeforeTheGenericLookUp) {
    auto* object = new Tracked(TrackedType());
    PyObject* main = PyImport_AddModule("__main__");
    // The module takes over the test's only reference, so the test has none to release.
    PyModule_AddObject(main, "tracked", object->GetScriptObject());
    EXPECT_EQ(Eval("tracked.value"), "1.5");
    ASSERT_TRUE(Exec("tracked.value = 2.25"));
    EXPECT_FLOAT_EQ(object->value, 2.25f);
    EXPECT_EQ(Eval("tracked.constant"), "7");
    // ToString is not in the type's table, so this look-up has to fall through to the generic one.
    EXPECT_EQ(Eval("callable(tracked.ToString)"), "True");
    // Three refusals, each a TypeError: a wrong value type, an assignment without a setter, and a
    // deletion, which gives the same message as the assignment.
    ASSERT_TRUE(
        Exec("try:\n    tracked.value = 'x'\nexcept TypeError as e:\n    refused = str(e)\n"
             "try:\n    tracked.constant = 1\nexcept TypeError as e:\n    readOnly = str(e)\n"
             "try:\n    del tracked.constant\nexcept TypeError as e:\n    deleted = str(e)\n"));
    EXPECT_EQ(Eval("refused"), "'value must be set to a float'");
    EXPECT_EQ(Eval("readOnly"), "'Sorry, the attribute constant in Tracked is read-only'");
    EXPECT_EQ(Eval("deleted"), "'Sorry, the attribute constant in Tracked is read-only'");
    EXPECT_FLOAT_EQ(object->value, 2.25f);
    EXPECT_EQ(Eval("hasattr(tracked, 'missing')"), "False");
    // Drops the last reference, so the object pointer must not be used after this.
    ASSERT_TRUE(Exec("del tracked"));
}

TEST_F(ScriptObjectsTest, AnObjectOfTheTypesAllocatorIsFreedThroughIt) {
    PyTypeObject* type = PyObjectPlus::Type();
    void* memory = type->tp_alloc(type, 0);
    ASSERT_NE(memory, nullptr);
    // Constructed in place in the allocator's memory, so plain delete would be the wrong way to
    // free it. The flag below must be set before the last reference goes.
    auto* object = new (memory) PyObjectPlus(type);
    object->SetOwnedByType(true);
    Py_DECREF(object->GetScriptObject());
}

TEST_F(ScriptObjectsTest, ADeferredPartIsReadiedWhenItsScriptObjectIsFirstHandedOut) {
    auto* object = new PyObjectPlus(PyObjectPlus::Type(), /*deferReady=*/true);
    EXPECT_FALSE(object->IsReady());
    PyObject* script = object->GetScriptObject();
    EXPECT_TRUE(object->IsReady());
    // Readying the object on first request leaves one reference, the same as for an object readied
    // by its constructor.
    EXPECT_EQ(Py_REFCNT(script), 1);
    Py_DECREF(script);
}

TEST_F(ScriptObjectsTest, ClassLevelAttributesSetThroughTheMetaclassEntryAreSeenAtOnce) {
    ASSERT_TRUE(
        Exec("class Shape(object):\n    pass\nshape = Shape()\n"
             "try:\n    shape.kind\nexcept AttributeError:\n    pass\n"));
    // Borrowed from the interpreter, so it is not released below, unlike the class, name and
    // value.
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
    // A null value deletes the attribute, and instances must notice that at once as well.
    ASSERT_EQ(PyObjectPlus::SetClassAttribute(shapeClass, name, nullptr), 0);
    EXPECT_EQ(Eval("hasattr(shape, 'kind')"), "False");
    Py_DECREF(fromClass);
    Py_DECREF(name);
    Py_DECREF(value);
    Py_DECREF(shapeClass);
}

TEST_F(ScriptObjectsTest, TextLeftPendingIsLoggedOnceWhenTheInterpreterEnds) {
    ASSERT_TRUE(Exec("import sys\nsys.stdout.write('done\\nleft over')\n"));
    // Only text ended by a newline is logged straight away. The tail stays pending until the
    // shutdown below.
    EXPECT_EQ(harness.log.Count("done"), 1u);
    EXPECT_EQ(harness.log.Count("left over"), 0u);
    // TearDown calls Shutdown again, so a second call has to be harmless.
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
