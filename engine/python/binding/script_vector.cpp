/*
 * Defines the three-float vector type of the math3d module, mostly by filling a slot table with
 * shared templates instantiated for its kind. What is written here is what differs from its
 * sibling types: construction, length, heading and pitch, normalising and the cross product.
 * Methods such as normalize and set change the object in place, while cross and unary plus return
 * new objects. The functions at the end are the C++ side's way in, and they reach the type through
 * one accessor.
 */
#include "engine/python/binding/script_vector.h"

#include <functional>

#include "engine/python/binding/script_math_type.h"

namespace zubo::python {
namespace {
// The math types give their slots the same names: each type keeps its own here.
namespace vector_type {

using Kind = ScriptVectorKind;

// Pieces of the text form before the last comma are shorter than this.
constexpr size_t kTextPieceLimit = 64;

// Returns a reference into the object, so assigning to it changes the vector in place. Nothing
// checks the type here: callers pass self or an object that has passed math3d_vector_Check.
Vector3& ValueOf(PyObject* self) { return HeldValueOf<Vector3>(self); }

// Tries three numbers first, then a single vector to copy. The numbers go into a local array, so a
// failed parse leaves self unchanged.
int Initialise(PyObject* self, PyObject* args, PyObject*) {
    float values[Kind::kComponents];
    if (ParseComponents<Kind>(args, values)) {
        StoreComponents<Kind>(self, values);
        return 0;
    }
    // The failed parse left its exception pending. It must be cleared before the copy below can
    // report success, and before the final message naming both accepted forms.
    PyErr_Clear();
    // The size is tested first because the item access is unchecked. Instances of subclasses are
    // accepted too.
    if (PyTuple_GET_SIZE(args) == 1 && math3d_vector_Check(PyTuple_GET_ITEM(args, 0))) {
        ValueOf(self) = ValueOf(PyTuple_GET_ITEM(args, 0));
        return 0;
    }
    PyErr_SetString(PyExc_TypeError, "a math3d.vector or float3 is required!");
    return -1;
}

// ---- attributes ----

PyObject* GetLength(PyObject* self, void*) { return FloatResult(ValueOf(self).Length()); }
// Skips the square root, so it is the cheaper choice for comparing distances: (3, 4, 0) gives 25
// where length gives 5.
PyObject* GetLengthSqr(PyObject* self, void*) { return FloatResult(ValueOf(self).LengthSquared()); }
PyObject* GetIsZero(PyObject* self, void*) { return PyBool_FromLong(ValueOf(self).IsZero()); }
PyObject* GetYaw(PyObject* self, void*) { return FloatResult(ValueOf(self).Yaw()); }
// The sign is reversed from the usual elevation: (0, -1, 1), pointing down and forward, gives
// about +0.785.
PyObject* GetPitch(PyObject* self, void*) { return FloatResult(ValueOf(self).Pitch()); }

// The last field of x, y and z is the component's index, handed to the shared getter and setter as
// a pointer-sized number; it must match the component's position. Entries with a null setter are
// read-only.
PyGetSetDef g_attributes[] = {
    {const_cast<char*>("x"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The x component (right)."),
     reinterpret_cast<void*>(0)},
    {const_cast<char*>("y"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The y component (up)."),
     reinterpret_cast<void*>(1)},
    {const_cast<char*>("z"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The z component (forward)."),
     reinterpret_cast<void*>(2)},
    {const_cast<char*>("length"), GetLength, nullptr, const_cast<char*>("sqrt(x*x + y*y + z*z)."), nullptr},
    {const_cast<char*>("length_sqr"), GetLengthSqr, nullptr, const_cast<char*>("x*x + y*y + z*z."), nullptr},
    {const_cast<char*>("is_zero"), GetIsZero, nullptr,
     const_cast<char*>("True when every component is within 0.0001 of zero."), nullptr},
    {const_cast<char*>("yaw"), GetYaw, nullptr, const_cast<char*>("atan2(x, z): the heading about y."), nullptr},
    {const_cast<char*>("pitch"), GetPitch, nullptr,
     const_cast<char*>("-atan2(y, sqrt(x*x + z*z)): positive below the horizon."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// ---- methods ----

PyObject* Normalize(PyObject* self, PyObject* args) {
    // The length is accepted for the vector2 method's sake; a vector always becomes unit length.
    float length = 1.0f;
    if (!PyArg_ParseTuple(args, "|f", &length)) {
        return nullptr;
    }
    // The same test as the is_zero attribute, so a vector that is merely very short is refused as
    // well, before any division by its length.
    if (ValueOf(self).IsZero()) {
        PyErr_SetString(PyExc_ValueError, "Attemp to normalize a zero vector!");
        return nullptr;
    }
    ValueOf(self).Normalize();
    Py_RETURN_NONE;
}

PyObject* Cross(PyObject* self, PyObject* args) {
    // Null means the argument was refused and the exception is set. The operands' order matters:
    // (1, 0, 0) cross (0, 1, 0) is (0, 0, 1), and swapping them flips the sign.
    const Vector3* v = OneKindArgument<Kind>(args);
    return v != nullptr ? NewScriptVector(ValueOf(self).Cross(*v)) : nullptr;
}

// For intrp, u = 0.25 between (0, 0, 0) and (4, 8, 0) stores (1, 2, 0) in self; self's former
// value plays no part.
PyMethodDef g_methods[] = {
    {"set", SetComponents<Kind>, METH_VARARGS, "set(x, y, z): sets the three components."},
    {"dot", DotMethod<Kind>, METH_VARARGS, "dot(v): the dot product with the vector v."},
    {"normalize", Normalize, METH_VARARGS,
     "normalize([length]): scales to unit length; a zero vector raises ValueError."},
    {"cross", Cross, METH_VARARGS, "cross(v): a new vector, the cross product self x v."},
    {"intrp", InterpolateMethod<Kind>, METH_VARARGS,
     "intrp(first, second, u): sets self to first + (second - first) * u."},
    {"from_string", ComponentsFromString<Kind, kTextPieceLimit>, METH_VARARGS,
     "from_string(text): reads \"x,y,z\"; a text with fewer than two commas changes nothing."},
    {"to_string", ComponentsToString<Kind>, METH_NOARGS, "to_string(): the text \"x,y,z\" with six decimals each."},
    {nullptr, nullptr, 0, nullptr},
};

// ---- arithmetic ----

PyObject* Positive(PyObject* self) { return NewScriptVector(ValueOf(self)); }
// abs(v) is the length as a float, not a vector of absolute components.
PyObject* Absolute(PyObject* self) { return FloatResult(ValueOf(self).Length()); }

// Kept in static storage because Python holds pointers to the type and its number table for as
// long as the type is in use.
PyNumberMethods g_arithmetic;
PyTypeObject g_type;

// The function objects without a type argument apply Vector3's own operators, so +, - and / follow
// the C++ class. Comparison is tolerant here, unlike in math3d.vector2.
constexpr MathTypeSlots kSlots = {
    .name = "math3d.vector",
    .basicSize = sizeof(HeldValue<Vector3>),
    .subclassable = true,
    .doc = "vector(x, y, z) or vector(v): three floats, a point or a direction (x right, y up, z forward).",
    .create = NewHeldInstance<Vector3>,
    .initialise = Initialise,
    .text = ComponentsText<Kind>,
    .compare = NearlyEqualCompare<Kind>,
    .add = SameKindOperation<Kind, std::plus<>>,
    .subtract = SameKindOperation<Kind, std::minus<>>,
    // vector * matrix reaches the matrix's slot after this one declines.
    .multiply = ProductOrScaled<Kind>,
    .divide = SameKindOperation<Kind, std::divides<>>,
    .negative = NegativeOf<Kind>,
    .positive = Positive,
    .absolute = Absolute,
    .methods = g_methods,
    .attributes = g_attributes,
};

}  // namespace vector_type
}  // namespace

PyTypeObject* ScriptVectorType() {
    return MathType(vector_type::g_type, vector_type::g_arithmetic, vector_type::kSlots);
}

bool math3d_vector_Check(PyObject* object) { return IsMathInstance(object, ScriptVectorType()); }

PyObject* math3d_vector_New() { return NewHeldObject(ScriptVectorType(), Vector3()); }

// The reference points into the object: the caller must keep the object alive while using it.
Vector3& ScriptVectorValue(PyObject* object) { return vector_type::ValueOf(object); }

// Passes the plain type explicitly, which is why arithmetic on a subclass instance yields a
// math3d.vector.
PyObject* NewScriptVector(const Vector3& value) { return NewHeldObject(ScriptVectorType(), value); }

}  // namespace zubo::python
