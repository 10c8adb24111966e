#include "engine/python/binding/script_rotation.h"

#include <Python.h>

#include <cstdint>
#include <new>

#include "engine/math3d/math_text.h"
#include "engine/python/binding/script_math_support.h"
#include "engine/python/binding/script_vector.h"
#include "engine/python/type_object_init.h"

namespace zubo::python {
namespace {

constexpr const char* kRotationRequired = "a math3d.rotation is required!";
// Pieces of the text form before the last comma are shorter than this.
constexpr size_t kTextPieceLimit = 20;

struct ScriptRotation {
    PyObject_HEAD
    Quaternion value;
};

Quaternion& ValueOf(PyObject* self) { return reinterpret_cast<ScriptRotation*>(self)->value; }

float& Component(PyObject* self, void* index) {
    Quaternion& q = ValueOf(self);
    switch (reinterpret_cast<intptr_t>(index)) {
        case 0:
            return q.x;
        case 1:
            return q.y;
        case 2:
            return q.z;
        default:
            return q.w;
    }
}

void Components(const Quaternion& q, float (&out)[4]) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

PyObject* NewInstance(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr) {
        new (&ValueOf(self)) Quaternion();
    }
    return self;
}

int Initialise(PyObject* self, PyObject* args, PyObject*) {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    if (!PyArg_ParseTuple(args, "ffff", &x, &y, &z, &w)) {
        return -1;
    }
    ValueOf(self).Set(x, y, z, w);
    return 0;
}

PyObject* Text(PyObject* self) {
    float values[4];
    Components(ValueOf(self), values);
    return FloatsText("<", values, 4, ">");
}

int Compare(PyObject* a, PyObject* b) { return CompareResult(ValueOf(a).NearlyEquals(ValueOf(b))); }

const Quaternion* RotationArgument(PyObject* object) {
    if (!math3d_rotation_Check(object)) {
        PyErr_SetString(PyExc_TypeError, kRotationRequired);
        return nullptr;
    }
    return &ValueOf(object);
}

const Vector3* VectorArgument(PyObject* object) {
    if (!math3d_vector_Check(object)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return nullptr;
    }
    return &ScriptVectorValue(object);
}

// ---- attributes ----

PyObject* GetComponent(PyObject* self, void* index) { return FloatResult(Component(self, index)); }

int SetComponent(PyObject* self, PyObject* value, void* index) {
    return SetFloatComponent(value, Component(self, index));
}

PyGetSetDef g_attributes[] = {
    {const_cast<char*>("x"), GetComponent, SetComponent, const_cast<char*>("The x of the vector part."),
     reinterpret_cast<void*>(0)},
    {const_cast<char*>("y"), GetComponent, SetComponent, const_cast<char*>("The y of the vector part."),
     reinterpret_cast<void*>(1)},
    {const_cast<char*>("z"), GetComponent, SetComponent, const_cast<char*>("The z of the vector part."),
     reinterpret_cast<void*>(2)},
    {const_cast<char*>("w"), GetComponent, SetComponent, const_cast<char*>("The scalar part."),
     reinterpret_cast<void*>(3)},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// ---- methods ----

PyObject* Set(PyObject* self, PyObject* args) {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    if (!PyArg_ParseTuple(args, "ffff", &x, &y, &z, &w)) {
        return nullptr;
    }
    ValueOf(self).Set(x, y, z, w);
    Py_RETURN_NONE;
}

PyObject* SetAxisAngle(PyObject* self, PyObject* args) {
    PyObject* axisObject = nullptr;
    float angle = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &axisObject, &angle)) {
        return nullptr;
    }
    const Vector3* axis = VectorArgument(axisObject);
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
    if (!PyArg_ParseTuple(args, "OOf|b", &first, &second, &u, &shortest)) {
        return nullptr;
    }
    const Quaternion* a = RotationArgument(first);
    const Quaternion* b = a != nullptr ? RotationArgument(second) : nullptr;
    if (b == nullptr) {
        return nullptr;
    }
    ValueOf(self) = Quaternion::Slerp(*a, *b, u);
    Py_RETURN_NONE;
}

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
    return Py_BuildValue("(Nd)", vector, static_cast<double>(angle));
}

PyObject* RotateVector(PyObject* self, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object)) {
        return nullptr;
    }
    const Vector3* v = VectorArgument(object);
    return v != nullptr ? NewScriptVector(ValueOf(self).RotateVector(*v)) : nullptr;
}

PyObject* FromString(PyObject* self, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    // Too few commas or an over-long piece leave the rotation as it is.
    float values[4];
    if (math3d::ParseCommaFloats(text, values, 4, kTextPieceLimit)) {
        ValueOf(self).Set(values[0], values[1], values[2], values[3]);
    }
    Py_RETURN_NONE;
}

PyObject* ToString(PyObject* self, PyObject*) {
    float values[4];
    Components(ValueOf(self), values);
    const std::string text = math3d::FloatsToString(values, 4);
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

PyMethodDef g_methods[] = {
    {"set", Set, METH_VARARGS, "set(x, y, z, w): sets the four components."},
    {"set_axis_angle", SetAxisAngle, METH_VARARGS,
     "set_axis_angle(axis, angle): the rotation by angle about the axis, used as given."},
    {"slerp", Slerp, METH_VARARGS,
     "slerp(r1, r2, u[, flag]): sets self to the spherical interpolation along the shorter arc."},
    {"get_up", GetUp, METH_NOARGS, "get_up(): a new vector, the turned up axis."},
    {"get_forward", GetForward, METH_NOARGS, "get_forward(): a new vector, the turned forward axis."},
    {"get_right", GetRight, METH_NOARGS, "get_right(): a new vector, the turned right axis."},
    {"get_axis_angle", GetAxisAngle, METH_NOARGS,
     "get_axis_angle(): (vector part as stored, 2 * acos(w))."},
    {"rotate_vector", RotateVector, METH_VARARGS, "rotate_vector(v): a new vector, v turned by the rotation."},
    {"from_string", FromString, METH_VARARGS,
     "from_string(text): reads \"x,y,z,w\"; a text with fewer than three commas changes nothing."},
    {"to_string", ToString, METH_NOARGS, "to_string(): the text \"x,y,z,w\" with six decimals each."},
    {nullptr, nullptr, 0, nullptr},
};

// ---- arithmetic ----

PyObject* Add(PyObject* a, PyObject* b) {
    if (!math3d_rotation_Check(a) || !math3d_rotation_Check(b)) {
        return RaiseTypeError(kRotationRequired);
    }
    return NewScriptRotation(ValueOf(a) + ValueOf(b));
}

PyObject* Subtract(PyObject* a, PyObject* b) {
    if (!math3d_rotation_Check(a) || !math3d_rotation_Check(b)) {
        return RaiseTypeError(kRotationRequired);
    }
    return NewScriptRotation(ValueOf(a) - ValueOf(b));
}

PyObject* Multiply(PyObject* a, PyObject* b) {
    if (!math3d_rotation_Check(a)) {
        return NotImplementedResult();
    }
    if (math3d_rotation_Check(b)) {
        return NewScriptRotation(ValueOf(a) * ValueOf(b));
    }
    float factor = 0.0f;
    const int taken = ScalarFactor(b, factor);
    if (taken < 0) {
        return nullptr;
    }
    if (taken == 0) {
        return NotImplementedResult();
    }
    return NewScriptRotation(ValueOf(a) * factor);
}

PyNumberMethods g_arithmetic;
PyTypeObject g_type;

}  // namespace

PyTypeObject* ScriptRotationType() {
    if (g_type.tp_name == nullptr) {
        g_arithmetic.nb_add = Add;
        g_arithmetic.nb_subtract = Subtract;
        g_arithmetic.nb_multiply = Multiply;

        InitTypeObject(g_type, "math3d.rotation", sizeof(ScriptRotation));
        g_type.tp_flags |= Py_TPFLAGS_CHECKTYPES;
        g_type.tp_doc = "rotation(x, y, z, w): a rotation quaternion, vector part first.";
        g_type.tp_new = NewInstance;
        g_type.tp_init = Initialise;
        g_type.tp_repr = Text;
        g_type.tp_str = Text;
        g_type.tp_compare = Compare;
        g_type.tp_as_number = &g_arithmetic;
        g_type.tp_methods = g_methods;
        g_type.tp_getset = g_attributes;
    }
    return &g_type;
}

bool math3d_rotation_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptRotationType());
}

PyObject* math3d_rotation_New() {
    PyTypeObject* type = ScriptRotationType();
    if (PyType_Ready(type) < 0) {
        return nullptr;
    }
    auto* self = PyObject_New(ScriptRotation, type);
    if (self == nullptr) {
        return nullptr;
    }
    new (&self->value) Quaternion();
    return reinterpret_cast<PyObject*>(self);
}

Quaternion& ScriptRotationValue(PyObject* object) { return ValueOf(object); }

PyObject* NewScriptRotation(const Quaternion& value) {
    PyObject* self = math3d_rotation_New();
    if (self != nullptr) {
        ValueOf(self) = value;
    }
    return self;
}

}  // namespace zubo::python
