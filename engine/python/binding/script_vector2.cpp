#include "engine/python/binding/script_vector2.h"

#include <Python.h>

#include <cstdint>
#include <new>

#include "engine/python/binding/script_math_support.h"
#include "engine/python/type_object_init.h"

namespace zubo::python {
namespace {

constexpr const char* kVector2Required = "a math3d.vector2 is required!";

struct ScriptVector2 {
    PyObject_HEAD
    Vector2 value;
};

Vector2& ValueOf(PyObject* self) { return reinterpret_cast<ScriptVector2*>(self)->value; }

float& Component(PyObject* self, void* index) {
    return reinterpret_cast<intptr_t>(index) == 0 ? ValueOf(self).x : ValueOf(self).y;
}

PyObject* NewInstance(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr) {
        new (&ValueOf(self)) Vector2();
    }
    return self;
}

int Initialise(PyObject* self, PyObject* args, PyObject*) {
    float x = 0.0f, y = 0.0f;
    if (PyArg_ParseTuple(args, "ff", &x, &y)) {
        ValueOf(self).Set(x, y);
        return 0;
    }
    PyErr_Clear();
    PyObject* other = nullptr;
    if (!PyArg_ParseTuple(args, "O", &other)) {
        return -1;
    }
    if (!math3d_vector2_Check(other)) {
        PyErr_SetString(PyExc_TypeError, kVector2Required);
        return -1;
    }
    ValueOf(self) = ValueOf(other);
    return 0;
}

PyObject* Text(PyObject* self) {
    const float values[2] = {ValueOf(self).x, ValueOf(self).y};
    return FloatsText("<", values, 2, ">");
}

// Unlike math3d.vector, only exactly equal components count as equal.
int Compare(PyObject* a, PyObject* b) { return CompareResult(ValueOf(a) == ValueOf(b)); }

// ---- attributes ----

PyObject* GetComponent(PyObject* self, void* index) { return FloatResult(Component(self, index)); }

int SetComponent(PyObject* self, PyObject* value, void* index) {
    return SetFloatComponent(value, Component(self, index));
}

PyObject* GetLength(PyObject* self, void*) { return FloatResult(ValueOf(self).Length()); }
PyObject* GetLengthSqr(PyObject* self, void*) { return FloatResult(ValueOf(self).LengthSquared()); }
PyObject* GetIsZero(PyObject* self, void*) { return PyBool_FromLong(ValueOf(self).IsZero()); }

PyGetSetDef g_attributes[] = {
    {const_cast<char*>("x"), GetComponent, SetComponent, const_cast<char*>("The x component."),
     reinterpret_cast<void*>(0)},
    {const_cast<char*>("y"), GetComponent, SetComponent, const_cast<char*>("The y component."),
     reinterpret_cast<void*>(1)},
    {const_cast<char*>("length"), GetLength, nullptr, const_cast<char*>("sqrt(x*x + y*y)."), nullptr},
    {const_cast<char*>("length_sqr"), GetLengthSqr, nullptr, const_cast<char*>("x*x + y*y."), nullptr},
    {const_cast<char*>("is_zero"), GetIsZero, nullptr,
     const_cast<char*>("True only when both components are exactly 0.0."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// ---- methods ----

const Vector2* Vector2Argument(PyObject* object) {
    if (!math3d_vector2_Check(object)) {
        PyErr_SetString(PyExc_TypeError, kVector2Required);
        return nullptr;
    }
    return &ValueOf(object);
}

PyObject* Set(PyObject* self, PyObject* args) {
    float x = 0.0f, y = 0.0f;
    if (!PyArg_ParseTuple(args, "ff", &x, &y)) {
        return nullptr;
    }
    ValueOf(self).Set(x, y);
    Py_RETURN_NONE;
}

PyObject* Dot(PyObject* self, PyObject* args) {
    PyObject* other = nullptr;
    if (!PyArg_ParseTuple(args, "O", &other)) {
        return nullptr;
    }
    const Vector2* v = Vector2Argument(other);
    return v != nullptr ? FloatResult(ValueOf(self).Dot(*v)) : nullptr;
}

PyObject* Normalize(PyObject* self, PyObject* args) {
    float length = 1.0f;
    if (!PyArg_ParseTuple(args, "|f", &length)) {
        return nullptr;
    }
    if (ValueOf(self).IsZero()) {
        PyErr_SetString(PyExc_ValueError, "Attemp to normalize a zero vector2!");
        return nullptr;
    }
    ValueOf(self).Normalize(length);
    Py_RETURN_NONE;
}

PyObject* Interpolate(PyObject* self, PyObject* args) {
    PyObject* first = nullptr;
    PyObject* second = nullptr;
    float u = 0.0f;
    if (!PyArg_ParseTuple(args, "OOf", &first, &second, &u)) {
        return nullptr;
    }
    const Vector2* a = Vector2Argument(first);
    const Vector2* b = a != nullptr ? Vector2Argument(second) : nullptr;
    if (b == nullptr) {
        return nullptr;
    }
    ValueOf(self) = Vector2::Lerp(*a, *b, u);
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {
    {"set", Set, METH_VARARGS, "set(x, y): sets both components."},
    {"dot", Dot, METH_VARARGS, "dot(v): x*v.x + y*v.y."},
    {"normalize", Normalize, METH_VARARGS,
     "normalize([length]): scales to the given length (1.0 by default); a zero vector2 raises "
     "ValueError."},
    {"intrp", Interpolate, METH_VARARGS, "intrp(first, second, u): sets self to first + (second - first) * u."},
    {nullptr, nullptr, 0, nullptr},
};

// ---- arithmetic ----

PyObject* Add(PyObject* a, PyObject* b) {
    if (!math3d_vector2_Check(a) || !math3d_vector2_Check(b)) {
        return RaiseTypeError(kVector2Required);
    }
    return NewScriptVector2(ValueOf(a) + ValueOf(b));
}

PyObject* Subtract(PyObject* a, PyObject* b) {
    if (!math3d_vector2_Check(a) || !math3d_vector2_Check(b)) {
        return RaiseTypeError(kVector2Required);
    }
    return NewScriptVector2(ValueOf(a) - ValueOf(b));
}

PyObject* Multiply(PyObject* a, PyObject* b) {
    if (!math3d_vector2_Check(a)) {
        return NotImplementedResult();
    }
    if (math3d_vector2_Check(b)) {
        return NewScriptVector2(ValueOf(a) * ValueOf(b));
    }
    float factor = 0.0f;
    const int taken = ScalarFactor(b, factor);
    if (taken < 0) {
        return nullptr;
    }
    if (taken == 0) {
        return NotImplementedResult();
    }
    return NewScriptVector2(ValueOf(a) * factor);
}

PyObject* Divide(PyObject* a, PyObject* b) {
    if (!math3d_vector2_Check(a) || !math3d_vector2_Check(b)) {
        return RaiseTypeError(kVector2Required);
    }
    return NewScriptVector2(ValueOf(a) / ValueOf(b));
}

PyObject* Negative(PyObject* self) { return NewScriptVector2(-ValueOf(self)); }
PyObject* Absolute(PyObject* self) { return FloatResult(ValueOf(self).Length()); }

PyNumberMethods g_arithmetic;
PyTypeObject g_type;

}  // namespace

PyTypeObject* ScriptVector2Type() {
    if (g_type.tp_name == nullptr) {
        g_arithmetic.nb_add = Add;
        g_arithmetic.nb_subtract = Subtract;
        g_arithmetic.nb_multiply = Multiply;
        g_arithmetic.nb_divide = Divide;
        g_arithmetic.nb_true_divide = Divide;
        g_arithmetic.nb_negative = Negative;
        g_arithmetic.nb_absolute = Absolute;

        InitTypeObject(g_type, "math3d.vector2", sizeof(ScriptVector2));
        g_type.tp_flags |= Py_TPFLAGS_CHECKTYPES;
        g_type.tp_doc = "vector2(x, y) or vector2(v): two floats.";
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

bool math3d_vector2_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptVector2Type());
}

PyObject* math3d_vector2_New() {
    PyTypeObject* type = ScriptVector2Type();
    if (PyType_Ready(type) < 0) {
        return nullptr;
    }
    auto* self = PyObject_New(ScriptVector2, type);
    if (self == nullptr) {
        return nullptr;
    }
    new (&self->value) Vector2();
    return reinterpret_cast<PyObject*>(self);
}

Vector2& ScriptVector2Value(PyObject* object) { return ValueOf(object); }

PyObject* NewScriptVector2(const Vector2& value) {
    PyObject* self = math3d_vector2_New();
    if (self != nullptr) {
        ValueOf(self) = value;
    }
    return self;
}

}  // namespace zubo::python
