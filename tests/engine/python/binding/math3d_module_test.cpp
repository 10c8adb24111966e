/*
 * Checks the math3d module from both sides: scripts evaluated in the embedded interpreter, and the
 * C++ functions that create, test and unwrap its objects. Each test starts the host itself,
 * because some must set the aligned-heap flag or publish an interface before the module is built.
 * Tests that touch Python objects directly hold the interpreter lock while they do so.
 */
#include <Python.h>

#include <gtest/gtest.h>

#include "engine/python/align16.h"
#include "engine/python/binding/script_matrix.h"
#include "engine/python/binding/script_rotation.h"
#include "engine/python/binding/script_vector.h"
#include "engine/python/binding/script_vector2.h"
#include "engine/python/python.h"
#include "engine/utils/utils.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

class Math3dModuleTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The aligned-heap flag is global and outlives the harness, so it is put back to false for
        // the next test once the host is down.
        harness.Shutdown();
        SetAlignedHeap(false);
    }

    // Runs the code and gives the object it leaves in __main__ under the name, borrowed.
    PyObject* Made(const char* code, const char* name) {
        // The code must run before the lookup. Each call in the chain below returns a borrowed
        // reference, so callers must not release the result, and it is null if the code left no
        // such name.
        EXPECT_TRUE(Exec(code));
        return PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name);
    }

    HostHarness harness;
};

TEST_F(Math3dModuleTest, TheHostCreatesTheModuleWithItsFourTypes) {
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(Eval("__import__('math3d').__doc__"), "'Module math3d includes all the 3d math objects.'");
    EXPECT_EQ(Eval("[repr(getattr(__import__('math3d'), name)) for name in ('vector', 'vector2', 'matrix', "
                   "'rotation')]"),
              "[\"<type 'math3d.vector'>\", \"<type 'math3d.vector2'>\", \"<type 'math3d.matrix'>\", "
              "\"<type 'math3d.rotation'>\"]");
    // The types could be present and the log still carry the notice that math3d is missing, so its
    // absence is checked separately.
    for (const auto& line : harness.log.Lines()) {
        EXPECT_EQ(line.text.find("math3d is not built in"), std::string::npos) << line.text;
    }
}

TEST_F(Math3dModuleTest, AddingTheMatrixTypeCopiesTheUtilitiesAlignedHeapFlag) {
    utils::Utils& utilities = utils::Utils::Instance();
    const bool expected = utilities.IsSseUsable();
    // Starts from the opposite value, so the final check can pass only if start-up really changed
    // the flag. If SSE is usable, the flag goes from false to true.
    SetAlignedHeap(!expected);
    // Has to precede Start, since the flag is copied while the host builds the module.
    harness.Publish("IUtils_1.2", static_cast<utils::IUtils*>(&utilities));
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(IsAlignedHeap(), expected);
}

TEST_F(Math3dModuleTest, WithoutUtilitiesTheFlagStaysAsItWas) {
    // True is the value TearDown does not leave behind, so a start-up that reset the flag to false
    // would be caught.
    SetAlignedHeap(true);
    ASSERT_TRUE(harness.Start());
    EXPECT_TRUE(IsAlignedHeap());
}

TEST_F(Math3dModuleTest, NewObjectsArePlainTypesWithOneReferenceForTheCallerToFill) {
    ASSERT_TRUE(harness.Start());
    // The object calls below use the C API directly and need the lock; it is released after the
    // last reference is dropped.
    PyGILState_STATE lock = PyGILState_Ensure();

    PyObject* vector = math3d_vector_New();
    ASSERT_NE(vector, nullptr);
    // A count of one means the caller is the sole owner, so the single Py_DECREF at the end frees
    // the object.
    EXPECT_EQ(Py_REFCNT(vector), 1);
    EXPECT_EQ(Py_TYPE(vector), ScriptVectorType());
    ScriptVectorValue(vector).Set(1.0f, 2.0f, 3.0f);
    // PyObject_Str returns a new reference, released separately from the vector.
    PyObject* text = PyObject_Str(vector);
    EXPECT_STREQ(PyString_AsString(text), "<1.000000, 2.000000, 3.000000>");
    Py_DECREF(text);

    PyObject* vector2 = math3d_vector2_New();
    ASSERT_NE(vector2, nullptr);
    EXPECT_EQ(Py_TYPE(vector2), ScriptVector2Type());
    EXPECT_EQ(ScriptVector2Value(vector2), Vector2(0.0f, 0.0f));

    PyObject* matrix = math3d_matrix_New();
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(Py_TYPE(matrix), ScriptMatrixType());
    // A matrix made from C++ starts as all zeros, whereas one constructed by a script starts as
    // identity, as the subclass test below shows.
    EXPECT_EQ(ScriptMatrixValue(matrix), Matrix::Zero());

    PyObject* rotation = math3d_rotation_New();
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(Py_TYPE(rotation), ScriptRotationType());

    EXPECT_TRUE(math3d_vector_Check(vector));
    EXPECT_TRUE(math3d_vector2_Check(vector2));
    EXPECT_TRUE(math3d_matrix_Check(matrix));
    EXPECT_TRUE(math3d_rotation_Check(rotation));
    PyObject* all[] = {vector, vector2, matrix, rotation};
    bool (*checks[])(PyObject*) = {math3d_vector_Check, math3d_vector2_Check, math3d_matrix_Check,
                                   math3d_rotation_Check};
    // Tries each check on each object: only the four pairs with c equal to o may pass, and the
    // other twelve must fail. Null and None must be refused without a crash.
    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(checks[c](nullptr));
        EXPECT_FALSE(checks[c](Py_None));
        for (int o = 0; o < 4; ++o) {
            EXPECT_EQ(checks[c](all[o]), c == o) << c << " " << o;
        }
    }
    for (PyObject* object : all) {
        Py_DECREF(object);
    }
    PyGILState_Release(lock);
}

// An exact type comparison would reject these objects, so the checks have to follow inheritance.
// The value accessors must also work on the derived instances.
TEST_F(Math3dModuleTest, ChecksAcceptScriptSubclasses) {
    ASSERT_TRUE(harness.Start());
    PyGILState_STATE lock = PyGILState_Ensure();
    PyObject* vector = Made(
        "import math3d\n"
        "class Point(math3d.vector): pass\n"
        "point = Point(1, 2, 3)\n",
        "point");
    // The reference is borrowed from __main__, so nothing is released here.
    ASSERT_NE(vector, nullptr);
    EXPECT_TRUE(math3d_vector_Check(vector));
    EXPECT_EQ(ScriptVectorValue(vector), Vector3(1.0f, 2.0f, 3.0f));
    PyObject* matrix = Made(
        "class Transform(math3d.matrix): pass\n"
        "transform = Transform()\n",
        "transform");
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(math3d_matrix_Check(matrix));
    EXPECT_EQ(ScriptMatrixValue(matrix), Matrix::Identity());
    PyGILState_Release(lock);
}

}  // namespace
}  // namespace zubo::python::testing
