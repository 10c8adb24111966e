#include "engine/python/binding/script_vector.h"

#include <Python.h>

#include <cstdint>
#include <new>

#include "engine/math3d/math_text.h"
#include "engine/python/binding/script_math_support.h"
#include "engine/python/type_object_init.h"

namespace zubo::python {
namespace {

constexpr const char* kVectorRequired = "a math3d.vector is required!";
// Pieces of the text form before the last comma are shorter than this.
constexpr size_t kTextPieceLimit = 64;

struct ScriptVector {
    PyObject_HEAD
    Vector3 value;
};

Vector3& ValueOf(PyObject* self) { return reinterpret_cast<ScriptVector*>(self)->value; }

PyObject* NewInstance(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr) {
        new (&ValueOf(self)) Vector3();
    }
    return self;
}

int Initialise(PyObject* self, PyObject* args, PyObject*) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (PyArg_ParseTuple(args, "fff", &x, &y, &z)) {
        ValueOf(self).Set(x, y, z);
        return 0;
    }
    PyErr_Clear();
    if (PyTuple_GET_SIZE(args) == 1 && math3d_vector_Check(PyTuple_GET_ITEM(args, 0))) {
        ValueOf(self) = ValueOf(PyTuple_GET_ITEM(args, 0));
        return 0;
    }
    PyErr_SetString(PyExc_TypeError, "a math3d.vector or float3 is required!");
    return -1;
}

PyObject* Text(PyObject* self) {
    const Vector3& v = ValueOf(self);
    const float values[3] = {v.x, v.y, v.z};
    return FloatsText("<", values, 3, ">");
}

int Compare(PyObject* a, PyObject* b) { return CompareResult(ValueOf(a).NearlyEquals(ValueOf(b))); }

// ---- attributes ----

PyObject* GetComponent(PyObject* self, void* index) {
    return FloatResult(ValueOf(self)[static_cast<int>(reinterpret_cast<intptr_t>(index))]);
}

int SetComponent(PyObject* self, PyObject* value, void* index) {
    return SetFloatComponent(value, ValueOf(self)[static_cast<int>(reinterpret_cast<intptr_t>(index))]);
}

PyObject* GetLength(PyObject* self, void*) { return FloatResult(ValueOf(self).Length()); }
PyObject* GetLengthSqr(PyObject* self, void*) { return FloatResult(ValueOf(self).LengthSquared()); }
PyObject* GetIsZero(PyObject* self, void*) { return PyBool_FromLong(ValueOf(self).IsZero()); }
PyObject* GetYaw(PyObject* self, void*) { return FloatResult(ValueOf(self).Yaw()); }
PyObject* GetPitch(PyObject* self, void*) { return FloatResult(ValueOf(self).Pitch()); }

PyGetSetDef g_attributes[] = {
    {const_cast<char*>("x"), GetComponent, SetComponent, const_cast<char*>("The x component (right)."),
     reinterpret_cast<void*>(0)},
    {const_cast<char*>("y"), GetComponent, SetComponent, const_cast<char*>("The y component (up)."),
     reinterpret_cast<void*>(1)},
    {const_cast<char*>("z"), GetComponent, SetComponent, const_cast<char*>("The z component (forward)."),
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

// The vector argument of a method, or null with the fixed TypeError.
const Vector3* VectorArgument(PyObject* object) {
    if (!math3d_vector_Check(object)) {
        PyErr_SetString(PyExc_TypeError, kVectorRequired);
        return nullptr;
    }
    return &ValueOf(object);
}

PyObject* Set(PyObject* self, PyObject* args) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (!PyArg_ParseTuple(args, "fff", &x, &y, &z)) {
        return nullptr;
    }
    ValueOf(self).Set(x, y, z);
    Py_RETURN_NONE;
}

PyObject* Dot(PyObject* self, PyObject* args) {
    PyObject* other = nullptr;
    if (!PyArg_ParseTuple(args, "O", &other)) {
        return nullptr;
    }
    const Vector3* v = VectorArgument(other);
    return v != nullptr ? FloatResult(ValueOf(self).Dot(*v)) : nullptr;
}

PyObject* Normalize(PyObject* self, PyObject* args) {
    // The length is accepted for the vector2 method's sake; a vector always becomes unit length.
    float length = 1.0f;
    if (!PyArg_ParseTuple(args, "|f", &length)) {
        return nullptr;
    }
    if (ValueOf(self).IsZero()) {
        PyErr_SetString(PyExc_ValueError, "Attemp to normalize a zero vector!");
        return nullptr;
    }
    ValueOf(self).Normalize();
    Py_RETURN_NONE;
}

PyObject* Cross(PyObject* self, PyObject* args) {
    PyObject* other = nullptr;
    if (!PyArg_ParseTuple(args, "O", &other)) {
        return nullptr;
    }
    const Vector3* v = VectorArgument(other);
    return v != nullptr ? NewScriptVector(ValueOf(self).Cross(*v)) : nullptr;
}

PyObject* Interpolate(PyObject* self, PyObject* args) {
    PyObject* first = nullptr;
    PyObject* second = nullptr;
    float u = 0.0f;
    if (!PyArg_ParseTuple(args, "OOf", &first, &second, &u)) {
        return nullptr;
    }
    const Vector3* a = VectorArgument(first);
    const Vector3* b = a != nullptr ? VectorArgument(second) : nullptr;
    if (b == nullptr) {
        return nullptr;
    }
    ValueOf(self) = Vector3::Lerp(*a, *b, u);
    Py_RETURN_NONE;
}

PyObject* FromString(PyObject* self, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    // Too few commas or an over-long piece leave the vector as it is.
    float values[3];
    if (math3d::ParseCommaFloats(text, values, 3, kTextPieceLimit)) {
        ValueOf(self).Set(values[0], values[1], values[2]);
    }
    Py_RETURN_NONE;
}

PyObject* ToString(PyObject* self, PyObject*) {
    const Vector3& v = ValueOf(self);
    const float values[3] = {v.x, v.y, v.z};
    const std::string text = math3d::FloatsToString(values, 3);
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

PyMethodDef g_methods[] = {
    {"set", Set, METH_VARARGS, "set(x, y, z): sets the three components."},
    {"dot", Dot, METH_VARARGS, "dot(v): the dot product with the vector v."},
    {"normalize", Normalize, METH_VARARGS,
     "normalize([length]): scales to unit length; a zero vector raises ValueError."},
    {"cross", Cross, METH_VARARGS, "cross(v): a new vector, the cross product self x v."},
    {"intrp", Interpolate, METH_VARARGS, "intrp(first, second, u): sets self to first + (second - first) * u."},
    {"from_string", FromString, METH_VARARGS,
     "from_string(text): reads \"x,y,z\"; a text with fewer than two commas changes nothing."},
    {"to_string", ToString, METH_NOARGS, "to_string(): the text \"x,y,z\" with six decimals each."},
    {nullptr, nullptr, 0, nullptr},
};

// ---- arithmetic ----

PyObject* Add(PyObject* a, PyObject* b) {
    if (!math3d_vector_Check(a) || !math3d_vector_Check(b)) {
        return RaiseTypeError(kVectorRequired);
    }
    return NewScriptVector(ValueOf(a) + ValueOf(b));
}

PyObject* Subtract(PyObject* a, PyObject* b) {
    if (!math3d_vector_Check(a) || !math3d_vector_Check(b)) {
        return RaiseTypeError(kVectorRequired);
    }
    return NewScriptVector(ValueOf(a) - ValueOf(b));
}

// A number on the left, or another object on the right, is left to the other operand (a matrix
// takes vector * matrix) and else to the interpreter's own TypeError.
PyObject* Multiply(PyObject* a, PyObject* b) {
    if (!math3d_vector_Check(a)) {
        return NotImplementedResult();
    }
    if (math3d_vector_Check(b)) {
        return NewScriptVector(ValueOf(a) * ValueOf(b));
    }
    float factor = 0.0f;
    const int taken = ScalarFactor(b, factor);
    if (taken < 0) {
        return nullptr;
    }
    if (taken == 0) {
        return NotImplementedResult();
    }
    return NewScriptVector(ValueOf(a) * factor);
}

PyObject* Divide(PyObject* a, PyObject* b) {
    if (!math3d_vector_Check(a) || !math3d_vector_Check(b)) {
        return RaiseTypeError(kVectorRequired);
    }
    return NewScriptVector(ValueOf(a) / ValueOf(b));
}

PyObject* Negative(PyObject* self) { return NewScriptVector(-ValueOf(self)); }
PyObject* Positive(PyObject* self) { return NewScriptVector(ValueOf(self)); }
PyObject* Absolute(PyObject* self) { return FloatResult(ValueOf(self).Length()); }

PyNumberMethods g_arithmetic;
PyTypeObject g_type;

}  // namespace

PyTypeObject* ScriptVectorType() {
    if (g_type.tp_name == nullptr) {
        g_arithmetic.nb_add = Add;
        g_arithmetic.nb_subtract = Subtract;
        g_arithmetic.nb_multiply = Multiply;
        g_arithmetic.nb_divide = Divide;
        g_arithmetic.nb_true_divide = Divide;
        g_arithmetic.nb_negative = Negative;
        g_arithmetic.nb_positive = Positive;
        g_arithmetic.nb_absolute = Absolute;

        InitTypeObject(g_type, "math3d.vector", sizeof(ScriptVector));
        // Mixed operands reach the slots as they are (a number is not coerced first).
        g_type.tp_flags |= Py_TPFLAGS_BASETYPE | Py_TPFLAGS_CHECKTYPES;
        g_type.tp_doc =
            "vector(x, y, z) or vector(v): three floats, a point or a direction (x right, y up, z "
            "forward).";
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

bool math3d_vector_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptVectorType());
}

PyObject* math3d_vector_New() {
    PyTypeObject* type = ScriptVectorType();
    if (PyType_Ready(type) < 0) {
        return nullptr;
    }
    auto* self = PyObject_New(ScriptVector, type);
    if (self == nullptr) {
        return nullptr;
    }
    new (&self->value) Vector3();
    return reinterpret_cast<PyObject*>(self);
}

Vector3& ScriptVectorValue(PyObject* object) { return ValueOf(object); }

PyObject* NewScriptVector(const Vector3& value) {
    PyObject* self = math3d_vector_New();
    if (self != nullptr) {
        ValueOf(self) = value;
    }
    return self;
}

}  // namespace zubo::python
