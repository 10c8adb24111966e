#pragma once

// How the layer's typed policy converts script values to C++ arguments and C++ results back:
// an argument is first only asked whether it is acceptable (its type), and read afterwards,
// when every argument of the call was accepted; a value of the right type that the C++ type
// cannot hold raises OverflowError.
#include <Python.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/python/bind/enum_type.h"

namespace zubo::python::bind {

template <typename T, typename = void>
struct Converter;

namespace detail {

bool ReadSigned(PyObject* value, int64_t low, int64_t high, int64_t& out);
bool ReadUnsigned(PyObject* value, uint64_t high, uint64_t& out);

inline bool IsInteger(PyObject* value) { return PyInt_Check(value) || PyLong_Check(value); }

}  // namespace detail

template <>
struct Converter<bool> {
    static const char* Name() { return "bool"; }
    // As the interpreter's own truth test for None, bool and int values.
    static bool Accepts(PyObject* value) { return value == Py_None || PyInt_Check(value); }
    // An int subclass's own truth test may raise.
    static bool Read(PyObject* value, bool& out) {
        const int truth = PyObject_IsTrue(value);
        out = truth == 1;
        return truth >= 0;
    }
    static PyObject* ToPython(bool value) { return PyBool_FromLong(value ? 1 : 0); }
};

template <typename T>
struct Converter<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* Name() {
        if constexpr (std::is_signed_v<T>) {
            return sizeof(T) <= 4 ? "int" : "long long";
        } else {
            return sizeof(T) <= 4 ? "unsigned int" : "unsigned long long";
        }
    }
    static bool Accepts(PyObject* value) { return detail::IsInteger(value); }
    static bool Read(PyObject* value, T& out) {
        if constexpr (std::is_signed_v<T>) {
            int64_t wide = 0;
            if (!detail::ReadSigned(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), wide)) {
                return false;
            }
            out = static_cast<T>(wide);
        } else {
            uint64_t wide = 0;
            if (!detail::ReadUnsigned(value, std::numeric_limits<T>::max(), wide)) {
                return false;
            }
            out = static_cast<T>(wide);
        }
        return true;
    }
    // Unsigned results above 2^31 - 1 arrive as long, as they would from a 32-bit interpreter.
    static PyObject* ToPython(T value) {
        if constexpr (std::is_signed_v<T>) {
            return PyInt_FromLong(static_cast<long>(value));
        } else {
            if (value > static_cast<T>(std::numeric_limits<int32_t>::max())) {
                return PyLong_FromUnsignedLongLong(value);
            }
            return PyInt_FromLong(static_cast<long>(value));
        }
    }
};

template <>
struct Converter<double> {
    static const char* Name() { return "double"; }
    static bool Accepts(PyObject* value) { return PyFloat_Check(value) || detail::IsInteger(value); }
    static bool Read(PyObject* value, double& out) {
        out = PyFloat_AsDouble(value);
        return !(out == -1.0 && PyErr_Occurred() != nullptr);
    }
    static PyObject* ToPython(double value) { return PyFloat_FromDouble(value); }
};

template <>
struct Converter<float> {
    static const char* Name() { return "float"; }
    static bool Accepts(PyObject* value) { return Converter<double>::Accepts(value); }
    static bool Read(PyObject* value, float& out) {
        const double wide = PyFloat_AsDouble(value);
        out = static_cast<float>(wide);
        return !(wide == -1.0 && PyErr_Occurred() != nullptr);
    }
    static PyObject* ToPython(float value) { return PyFloat_FromDouble(value); }
};

// Byte strings only; embedded NULs are kept.
template <>
struct Converter<std::string> {
    static const char* Name() { return "std::string"; }
    static bool Accepts(PyObject* value) { return PyString_Check(value); }
    static bool Read(PyObject* value, std::string& out) {
        out.assign(PyString_AS_STRING(value), static_cast<size_t>(PyString_GET_SIZE(value)));
        return true;
    }
    static PyObject* ToPython(const std::string& value) {
        return PyString_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size()));
    }
};

// A byte string read in place, valid for the call: for arguments the callee copies once itself.
template <>
struct Converter<std::string_view> {
    static const char* Name() { return "std::string"; }
    static bool Accepts(PyObject* value) { return PyString_Check(value); }
    static bool Read(PyObject* value, std::string_view& out) {
        out = {PyString_AS_STRING(value), static_cast<size_t>(PyString_GET_SIZE(value))};
        return true;
    }
};

// Any script object, borrowed for the call; a result is a new reference handed over.
template <>
struct Converter<PyObject*> {
    static const char* Name() { return "object"; }
    static bool Accepts(PyObject*) { return true; }
    static bool Read(PyObject* value, PyObject*& out) {
        out = value;
        return true;
    }
    static PyObject* ToPython(PyObject* value) { return value; }
};

// A value of the enumeration's own script type (or a type derived from it); plain integers are
// refused.
template <typename E>
struct Converter<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Name() { return BoundEnum<E>::cppName; }
    static bool Accepts(PyObject* value) { return PyObject_TypeCheck(value, &BoundEnum<E>::type) != 0; }
    static bool Read(PyObject* value, E& out) {
        out = static_cast<E>(PyInt_AS_LONG(value));
        return true;
    }
    static PyObject* ToPython(E value) { return MakeEnumValue(BoundEnum<E>::type, static_cast<long>(value)); }
};

// Results only: None for an empty value.
template <typename T>
struct Converter<std::optional<T>> {
    static PyObject* ToPython(const std::optional<T>& value) {
        if (!value.has_value()) {
            Py_RETURN_NONE;
        }
        return Converter<T>::ToPython(*value);
    }
};

// Results only: a new list, one element per item in order.
template <typename T>
struct Converter<std::vector<T>> {
    static PyObject* ToPython(const std::vector<T>& items) {
        PyObject* list = PyList_New(static_cast<Py_ssize_t>(items.size()));
        if (list == nullptr) {
            return nullptr;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            PyObject* item = Converter<T>::ToPython(items[i]);
            if (item == nullptr) {
                Py_DECREF(list);
                return nullptr;
            }
            PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
        }
        return list;
    }
};

// Results only: a new tuple of the converted items.
template <typename... T>
struct Converter<std::tuple<T...>> {
    static PyObject* ToPython(const std::tuple<T...>& items) {
        PyObject* tuple = PyTuple_New(sizeof...(T));
        if (tuple == nullptr) {
            return nullptr;
        }
        bool made = true;
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((made = made && SetTupleItem(tuple, I, Converter<T>::ToPython(std::get<I>(items)))), ...);
        }
        (std::index_sequence_for<T...>{});
        if (!made) {
            Py_DECREF(tuple);
            return nullptr;
        }
        return tuple;
    }

private:
    static bool SetTupleItem(PyObject* tuple, size_t index, PyObject* item) {
        if (item == nullptr) {
            return false;
        }
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(index), item);
        return true;
    }
};

template <typename T>
using ArgumentType = std::remove_cvref_t<T>;

}  // namespace zubo::python::bind
