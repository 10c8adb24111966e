/*
 * Defines the Python type math3d.rotation over a Quaternion held in the object. Most behaviour
 * comes from templates shared by the math types, instantiated with ScriptRotationKind; only the
 * operations particular to rotations are written out here. The attributes x, y, z and w share one
 * getter and one setter, told apart by the index 0 to 3 in their closure pointer. kSlots gathers
 * the tables and functions, and ScriptRotationType passes them to MathType together with the
 * static type object.
 */
#include "engine/python/binding/script_rotation.h"

#include <functional>

#include "engine/python/binding/script_math_type.h"
#include "engine/python/binding/script_vector.h"

namespace zubo::python {
namespace {
// The math types give their slots the same names: each type keeps its own here.
namespace rotation_type {

using Kind = ScriptRotationKind;

// Pieces of the text form before the last comma are shorter than this.
constexpr size_t kTextPieceLimit = 20;

Quaternion& ValueOf(PyObject* self) { return HeldValueOf<Quaternion>(self); }

// The numbers are parsed into a local array first, so a call with bad arguments returns before
// self is touched.
int Initialise(PyObject* self, PyObject* args, PyObject*) {
    float values[Kind::kComponents];
    if (!ParseComponents<Kind>(args, values)) {
        return -1;
    }
    StoreComponents<Kind>(self, values);
    return 0;
}

// ---- attributes ----

PyGetSetDef g_attributes[] = {
    {const_cast<char*>("x"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The x of the vector part."),
     reinterpret_cast<void*>(0)},
    {const_cast<char*>("y"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The y of the vector part."),
     reinterpret_cast<void*>(1)},
    {const_cast<char*>("z"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The z of the vector part."),
     reinterpret_cast<void*>(2)},
    {const_cast<char*>("w"), GetComponent<Kind>, SetComponent<Kind>, const_cast<char*>("The scalar part."),
     reinterpret_cast<void*>(3)},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// ---- methods ----

PyObject* SetAxisAngle(PyObject* self, PyObject* args) {
    PyObject* axisObject = nullptr;
    float angle = 0.0f;
    // "O" stores a borrowed reference, so nothing has to be released on any return path.
    if (!PyArg_ParseTuple(args, "Of", &axisObject, &angle)) {
        return nullptr;
    }
    const Vector3* axis = KindArgument<ScriptVectorKind>(axisObject);
    if (axis == nullptr) {
        return nullptr;
    }
    ValueOf(self).SetAxisAngle(*axis, angle);
    Py_RETURN_NONE;
}

PyObject* Slerp(PyObject* self, PyObject* args) {
    PyObject* first = nullptr;
    PyObject* second = nullptr;
    float u = 0.0f;
    // Accepted and without effect: the path is always the shorter arc.
    unsigned char shortest = 1;
    // "b" writes a single unsigned char, so the variable must have exactly that type. The bar
    // makes the flag optional, while u is passed on without a range check here.
    if (!PyArg_ParseTuple(args, "OOf|b", &first, &second, &u, &shortest)) {
        return nullptr;
    }
    const Quaternion* a = KindArgument<Kind>(first);
    // The second argument is looked at only when the first was accepted. b is therefore null if
    // either is wrong, and one test covers both.
    const Quaternion* b = a != nullptr ? KindArgument<Kind>(second) : nullptr;
    if (b == nullptr) {
        return nullptr;
    }
    // The right side is evaluated before self is assigned, so self may also be one of the inputs:
    // r.slerp(r, other, 0.5) reads the old r.
    ValueOf(self) = Quaternion::Slerp(*a, *b, u);
    Py_RETURN_NONE;
}

// Each axis getter wraps its result in a new vector object, so a script that changes the vector
// does not change the rotation.
PyObject* GetUp(PyObject* self, PyObject*) { return NewScriptVector(ValueOf(self).GetUp()); }
PyObject* GetForward(PyObject* self, PyObject*) { return NewScriptVector(ValueOf(self).GetForward()); }
PyObject* GetRight(PyObject* self, PyObject*) { return NewScriptVector(ValueOf(self).GetRight()); }

PyObject* GetAxisAngle(PyObject* self, PyObject*) {
    Vector3 axis;
    float angle = 0.0f;
    ValueOf(self).GetAxisAngle(axis, angle);
    PyObject* vector = NewScriptVector(axis);
    if (vector == nullptr) {
        return nullptr;
    }
    // "N" hands the vector's reference to the tuple, so there is no release here; with "O" the
    // tuple would add its own reference and this one would leak.
    return Py_BuildValue("(Nd)", vector, static_cast<double>(angle));
}

PyObject* RotateVector(PyObject* self, PyObject* args) {
    // The argument tuple is unpacked and checked in one step; a null result is returned as failure
    // before self is read.
    const Vector3* v = OneKindArgument<ScriptVectorKind>(args);
    return v != nullptr ? NewScriptVector(ValueOf(self).RotateVector(*v)) : nullptr;
}

// Functions marked METH_VARARGS receive an argument tuple and those marked METH_NOARGS receive
// null, so flag and function must change together. The row of nulls ends the table.
PyMethodDef g_methods[] = {
    {"set", SetComponents<Kind>, METH_VARARGS, "set(x, y, z, w): sets the four components."},
    {"set_axis_angle", SetAxisAngle, METH_VARARGS,
     "set_axis_angle(axis, angle): the rotation by angle about the axis, used as given."},
    {"slerp", Slerp, METH_VARARGS,
     "slerp(r1, r2, u[, flag]): sets self to the spherical interpolation along the shorter arc."},
    {"get_up", GetUp, METH_NOARGS, "get_up(): a new vector, the turned up axis."},
    {"get_forward", GetForward, METH_NOARGS, "get_forward(): a new vector, the turned forward axis."},
    {"get_right", GetRight, METH_NOARGS, "get_right(): a new vector, the turned right axis."},
    {"get_axis_angle", GetAxisAngle, METH_NOARGS, "get_axis_angle(): (vector part as stored, 2 * acos(w))."},
    {"rotate_vector", RotateVector, METH_VARARGS, "rotate_vector(v): a new vector, v turned by the rotation."},
    {"from_string", ComponentsFromString<Kind, kTextPieceLimit>, METH_VARARGS,
     "from_string(text): reads \"x,y,z,w\"; a text with fewer than three commas changes nothing."},
    {"to_string", ComponentsToString<Kind>, METH_NOARGS, "to_string(): the text \"x,y,z,w\" with six decimals each."},
    {nullptr, nullptr, 0, nullptr},
};

// ---- arithmetic ----

PyNumberMethods g_arithmetic;
// Static storage, because Python keeps pointers to a type object for as long as the type or its
// instances are in use.
PyTypeObject g_type;

// The designated initialisers must follow the declaration order of MathTypeSlots. The instance
// size has to match the HeldValue<Quaternion> that the create function and ValueOf work with.
constexpr MathTypeSlots kSlots = {
    .name = "math3d.rotation",
    .basicSize = sizeof(HeldValue<Quaternion>),
    .subclassable = false,
    .doc = "rotation(x, y, z, w): a rotation quaternion, vector part first.",
    .create = NewHeldInstance<Quaternion>,
    .initialise = Initialise,
    .text = ComponentsText<Kind>,
    .compare = NearlyEqualCompare<Kind>,
    .add = SameKindOperation<Kind, std::plus<>>,
    .subtract = SameKindOperation<Kind, std::minus<>>,
    .multiply = ProductOrScaled<Kind>,
    .methods = g_methods,
    .attributes = g_attributes,
};

}  // namespace rotation_type
}  // namespace

// Code that needs the type calls this function and not g_type directly, so that MathType has
// handled the type object before it is used.
PyTypeObject* ScriptRotationType() {
    return MathType(rotation_type::g_type, rotation_type::g_arithmetic, rotation_type::kSlots);
}

bool math3d_rotation_Check(PyObject* object) { return IsMathInstance(object, ScriptRotationType()); }

// The default Quaternion supplies the components (0, 0, 0, 1) that the header promises, so a
// caller that fills nothing still has the identity rotation.
PyObject* math3d_rotation_New() { return NewHeldObject(ScriptRotationType(), Quaternion()); }

// Does no check of its own: the object must have passed math3d_rotation_Check.
Quaternion& ScriptRotationValue(PyObject* object) { return rotation_type::ValueOf(object); }

PyObject* NewScriptRotation(const Quaternion& value) { return NewHeldObject(ScriptRotationType(), value); }

}  // namespace zubo::python
