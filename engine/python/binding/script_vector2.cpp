/*
 * Defines the two-float vector type of the math3d module from the same shared templates as the
 * three-float one. The slot table ties together construction, component access, methods and
 * arithmetic, and the functions at the end create, check and open such objects for C++ code. It is
 * stricter and smaller than its sibling: equality is exact, subclassing is off, and there is no
 * cross product or text conversion method.
 */
#include "engine/python/binding/script_vector2.h"

#include <functional>

#include "engine/python/binding/script_math_type.h"

namespace zubo::python {
namespace {
// The math types give their slots the same names: each type keeps its own here.
namespace vector2_type {

using Kind = ScriptVector2Kind;

// A reference into the object, with no type check, so writing through it changes the script's
// vector directly.
Vector2& ValueOf(PyObject* self) { return HeldValueOf<Vector2>(self); }

// Accepts two numbers or one vector2. Self is written only after one of the two forms has been
// read successfully.
int Initialise(PyObject* self, PyObject* args, PyObject*) {
    float values[Kind::kComponents];
    if (ParseComponents<Kind>(args, values)) {
        StoreComponents<Kind>(self, values);
        return 0;
    }
    // Removes the exception of the failed number parse, so that a successful copy does not return
    // with an error pending.
    PyErr_Clear();
    const Vector2* other = OneKindArgument<Kind>(args);
    // The helper has already set its own exception, so it is passed on without a new message here.
    if (other == nullptr) {
        return -1;
    }
    ValueOf(self) = *other;
    return 0;
}

// Unlike math3d.vector, only exactly equal components count as equal.
int Compare(PyObject* a, PyObject* b) { return CompareResult(ValueOf(a) == ValueOf(b)); }

// ---- attributes ----

PyObject* GetLength(PyObject* self, void*) { return FloatResult(ValueOf(self).Length()); }
PyObject* GetLengthSqr(PyObject* self, void*) { return FloatResult(ValueOf(self).LengthSquared()); }
PyObject* GetIsZero(PyObject* self, void*) { return PyBool_FromLong(ValueOf(self).IsZero()); }

// The index in the last field selects the component in the shared accessors, 0 for x and 1 for y.
// The computed attributes have no setter and cannot be assigned.
PyGetSetDef g_attributes[] = {
    {const_cast<char*>("x"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The x component."),
     reinterpret_cast<void*>(0)},
    {const_cast<char*>("y"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The y component."),
     reinterpret_cast<void*>(1)},
    {const_cast<char*>("length"), GetLength, nullptr, const_cast<char*>("sqrt(x*x + y*y)."), nullptr},
    {const_cast<char*>("length_sqr"), GetLengthSqr, nullptr, const_cast<char*>("x*x + y*y."), nullptr},
    {const_cast<char*>("is_zero"), GetIsZero, nullptr,
     const_cast<char*>("True only when both components are exactly 0.0."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// ---- methods ----

PyObject* Normalize(PyObject* self, PyObject* args) {
    // Stays at 1.0 when the script passes no length. Here the argument counts, unlike in
    // math3d.vector: (3, 4) normalised to 10 becomes (6, 8).
    float length = 1.0f;
    if (!PyArg_ParseTuple(args, "|f", &length)) {
        return nullptr;
    }
    // Follows is_zero, so only an exactly zero vector is refused, as it has no direction to scale.
    // A tiny one that math3d.vector would reject is still scaled.
    if (ValueOf(self).IsZero()) {
        PyErr_SetString(PyExc_ValueError, "Attemp to normalize a zero vector2!");
        return nullptr;
    }
    ValueOf(self).Normalize(length);
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {
    {"set", SetComponents<Kind>, METH_VARARGS, "set(x, y): sets both components."},
    {"dot", DotMethod<Kind>, METH_VARARGS, "dot(v): x*v.x + y*v.y."},
    {"normalize", Normalize, METH_VARARGS,
     "normalize([length]): scales to the given length (1.0 by default); a zero vector2 raises "
     "ValueError."},
    {"intrp", InterpolateMethod<Kind>, METH_VARARGS,
     "intrp(first, second, u): sets self to first + (second - first) * u."},
    {nullptr, nullptr, 0, nullptr},
};

// ---- arithmetic ----

PyObject* Absolute(PyObject* self) { return FloatResult(ValueOf(self).Length()); }

PyNumberMethods g_arithmetic;
PyTypeObject g_type;

// No .positive entry is given, so that slot keeps its default. Division works between two vector2
// values through the class's own operator.
constexpr MathTypeSlots kSlots = {
    .name = "math3d.vector2",
    .basicSize = sizeof(HeldValue<Vector2>),
    .subclassable = false,
    .doc = "vector2(x, y) or vector2(v): two floats.",
    .create = NewHeldInstance<Vector2>,
    .initialise = Initialise,
    .text = ComponentsText<Kind>,
    .compare = Compare,
    .add = SameKindOperation<Kind, std::plus<>>,
    .subtract = SameKindOperation<Kind, std::minus<>>,
    .multiply = ProductOrScaled<Kind>,
    .divide = SameKindOperation<Kind, std::divides<>>,
    .negative = NegativeOf<Kind>,
    .absolute = Absolute,
    .methods = g_methods,
    .attributes = g_attributes,
};

}  // namespace vector2_type
}  // namespace

PyTypeObject* ScriptVector2Type() {
    return MathType(vector2_type::g_type, vector2_type::g_arithmetic, vector2_type::kSlots);
}

// Instances of other math types, math3d.vector included, are not accepted; passing this check is
// the precondition for ScriptVector2Value.
bool math3d_vector2_Check(PyObject* object) { return IsMathInstance(object, ScriptVector2Type()); }

PyObject* math3d_vector2_New() { return NewHeldObject(ScriptVector2Type(), Vector2()); }

// Does not check the object, and the reference is valid only while the object lives.
Vector2& ScriptVector2Value(PyObject* object) { return vector2_type::ValueOf(object); }

PyObject* NewScriptVector2(const Vector2& value) { return NewHeldObject(ScriptVector2Type(), value); }

}  // namespace zubo::python
