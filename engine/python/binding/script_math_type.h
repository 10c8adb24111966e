#pragma once

// The shape the math3d script types share, for their own sources only: they speak the
// interpreter's API throughout, so this header brings it in.
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "engine/math3d/math_text.h"
#include "engine/python/binding/script_math_support.h"

namespace zubo::python {

// A type describes itself to the templates below with a kind (see ScriptVectorKind):
//   using Value = ...;                         the engine value it holds
//   static constexpr const char* kRequired;   the TypeError text for an operand of another type
//   static bool Check(PyObject*);             true for an instance or a subclass's
//   static Value& ValueOf(PyObject*);         the value of a checked object
//   static PyObject* New(const Value&);       a new plain object holding a value
// and kComponents where Value[i] is component i.

// ---- the type object ----

// What a math3d type fills in; the other slots stay as InitTypeObject leaves them.
struct MathTypeSlots {
    const char* name = nullptr;
    size_t basicSize = 0;
    bool subclassable = false;
    const char* doc = nullptr;
    newfunc create = nullptr;
    initproc initialise = nullptr;
    destructor deallocate = nullptr;  // null: the default
    reprfunc text = nullptr;          // repr and str alike
    cmpfunc compare = nullptr;
    // The number slots; divide serves both "/" and true division.
    binaryfunc add = nullptr;
    binaryfunc subtract = nullptr;
    binaryfunc multiply = nullptr;
    binaryfunc divide = nullptr;
    unaryfunc negative = nullptr;
    unaryfunc positive = nullptr;
    unaryfunc absolute = nullptr;
    PyMethodDef* methods = nullptr;
    PyGetSetDef* attributes = nullptr;
};

// The type with its number slots, filled from the slots on first use. Mixed operands reach the
// number slots as they are (a number is not coerced first).
PyTypeObject* MathType(PyTypeObject& type, PyNumberMethods& arithmetic, const MathTypeSlots& slots);

// True for an instance of the type or of a subclass; false for null.
bool IsMathInstance(PyObject* object, PyTypeObject* type);

// ---- objects holding their value after the header ----

template <typename Value>
struct HeldValue {
    PyObject_HEAD Value value;
};

template <typename Value>
Value& HeldValueOf(PyObject* self) {
    return reinterpret_cast<HeldValue<Value>*>(self)->value;
}

// tp_new: a default value from the allocation on, so no slot meets an unmade one.
template <typename Value>
PyObject* NewHeldInstance(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr) {
        new (&HeldValueOf<Value>(self)) Value();
    }
    return self;
}

// A new plain object of the type holding the value, with one reference; null with the
// interpreter's error.
template <typename Value>
PyObject* NewHeldObject(PyTypeObject* type, const Value& value) {
    if (PyType_Ready(type) < 0) {
        return nullptr;
    }
    auto* self = PyObject_New(HeldValue<Value>, type);
    if (self == nullptr) {
        return nullptr;
    }
    new (&self->value) Value(value);
    return reinterpret_cast<PyObject*>(self);
}

// ---- arguments ----

// The value of an object of the kind, or null with the kind's TypeError.
template <typename Kind>
const typename Kind::Value* KindArgument(PyObject* object) {
    if (!Kind::Check(object)) {
        PyErr_SetString(PyExc_TypeError, Kind::kRequired);
        return nullptr;
    }
    return &Kind::ValueOf(object);
}

// The one argument of a function as a value of the kind, or null with the parser's or the kind's
// error.
template <typename Kind>
const typename Kind::Value* OneKindArgument(PyObject* args) {
    PyObject* object = nullptr;
    return PyArg_ParseTuple(args, "O", &object) ? KindArgument<Kind>(object) : nullptr;
}

// "f" N times.
template <size_t N>
struct FloatsFormat {
    char text[N + 1] = {};
    constexpr FloatsFormat() {
        for (size_t i = 0; i < N; ++i) {
            text[i] = 'f';
        }
    }
};

// N floats by the format; the caller keeps out aside until it succeeds, as a failure may leave
// some of them written.
template <size_t N>
bool ParseFloats(PyObject* args, const char* format, float (&out)[N]) {
    return [&]<size_t... I>(std::index_sequence<I...>) { return PyArg_ParseTuple(args, format, &out[I]...) != 0; }
    (std::make_index_sequence<N>());
}

// One float argument a component.
template <typename Kind>
bool ParseComponents(PyObject* args, float (&out)[Kind::kComponents]) {
    static constexpr FloatsFormat<Kind::kComponents> kFormat;
    return ParseFloats(args, kFormat.text, out);
}

// ---- components ----

template <typename Kind>
void LoadComponents(PyObject* self, float (&out)[Kind::kComponents]) {
    const typename Kind::Value& value = Kind::ValueOf(self);
    for (int i = 0; i < Kind::kComponents; ++i) {
        out[i] = value[i];
    }
}

template <typename Kind>
void StoreComponents(PyObject* self, const float (&values)[Kind::kComponents]) {
    typename Kind::Value& value = Kind::ValueOf(self);
    for (int i = 0; i < Kind::kComponents; ++i) {
        value[i] = values[i];
    }
}

inline int ComponentIndex(void* closure) { return static_cast<int>(reinterpret_cast<intptr_t>(closure)); }

// An attribute whose closure is the component's index.
template <typename Kind>
PyObject* GetComponent(PyObject* self, void* index) {
    return FloatResult(Kind::ValueOf(self)[ComponentIndex(index)]);
}

template <typename Kind>
int SetComponent(PyObject* self, PyObject* value, void* index) {
    return SetFloatComponent(value, Kind::ValueOf(self)[ComponentIndex(index)]);
}

// repr and str: "<x, y, ...>" with "%f" numbers.
template <typename Kind>
PyObject* ComponentsText(PyObject* self) {
    float values[Kind::kComponents];
    LoadComponents<Kind>(self, values);
    return FloatsText("<", values, Kind::kComponents, ">");
}

// set(x, y, ...): every component at once.
template <typename Kind>
PyObject* SetComponents(PyObject* self, PyObject* args) {
    float values[Kind::kComponents];
    if (!ParseComponents<Kind>(args, values)) {
        return nullptr;
    }
    StoreComponents<Kind>(self, values);
    Py_RETURN_NONE;
}

// from_string(text): the components from "x,y,...". Too few commas or a piece before the last
// comma of pieceLimit characters or more leave the value as it is.
template <typename Kind, size_t PieceLimit>
PyObject* ComponentsFromString(PyObject* self, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    float values[Kind::kComponents];
    if (math3d::ParseCommaFloats(text, values, Kind::kComponents, PieceLimit)) {
        StoreComponents<Kind>(self, values);
    }
    Py_RETURN_NONE;
}

// to_string(): "x,y,..." with six decimals each.
template <typename Kind>
PyObject* ComponentsToString(PyObject* self, PyObject*) {
    float values[Kind::kComponents];
    LoadComponents<Kind>(self, values);
    const std::string text = math3d::FloatsToString(values, Kind::kComponents);
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// ---- methods of the vector types ----

// dot(v): the dot product with another value of the kind.
template <typename Kind>
PyObject* DotMethod(PyObject* self, PyObject* args) {
    const typename Kind::Value* other = OneKindArgument<Kind>(args);
    return other != nullptr ? FloatResult(Kind::ValueOf(self).Dot(*other)) : nullptr;
}

// intrp(first, second, u): self becomes first + (second - first) * u.
template <typename Kind>
PyObject* InterpolateMethod(PyObject* self, PyObject* args) {
    PyObject* first = nullptr;
    PyObject* second = nullptr;
    float u = 0.0f;
    if (!PyArg_ParseTuple(args, "OOf", &first, &second, &u)) {
        return nullptr;
    }
    const typename Kind::Value* a = KindArgument<Kind>(first);
    const typename Kind::Value* b = a != nullptr ? KindArgument<Kind>(second) : nullptr;
    if (b == nullptr) {
        return nullptr;
    }
    Kind::ValueOf(self) = Kind::Value::Lerp(*a, *b, u);
    Py_RETURN_NONE;
}

// ---- comparison and number slots ----

// tp_compare by the engine's tolerance.
template <typename Kind>
int NearlyEqualCompare(PyObject* a, PyObject* b) {
    return CompareResult(Kind::ValueOf(a).NearlyEquals(Kind::ValueOf(b)));
}

// Both operands of the kind, else the kind's TypeError; Operation is std::plus<> and its kin.
template <typename Kind, typename Operation>
PyObject* SameKindOperation(PyObject* a, PyObject* b) {
    if (!Kind::Check(a) || !Kind::Check(b)) {
        return RaiseTypeError(Kind::kRequired);
    }
    return Kind::New(Operation()(Kind::ValueOf(a), Kind::ValueOf(b)));
}

// value * value or value * number. A number on the left, or another object on the right, is left
// to the other operand and else to the interpreter's own TypeError.
template <typename Kind>
PyObject* ProductOrScaled(PyObject* a, PyObject* b) {
    if (!Kind::Check(a)) {
        return NotImplementedResult();
    }
    if (Kind::Check(b)) {
        return Kind::New(Kind::ValueOf(a) * Kind::ValueOf(b));
    }
    float factor = 0.0f;
    const int taken = ScalarFactor(b, factor);
    if (taken < 0) {
        return nullptr;
    }
    if (taken == 0) {
        return NotImplementedResult();
    }
    return Kind::New(Kind::ValueOf(a) * factor);
}

template <typename Kind>
PyObject* NegativeOf(PyObject* self) {
    return Kind::New(-Kind::ValueOf(self));
}

}  // namespace zubo::python
