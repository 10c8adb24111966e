#pragma once

// The bridge between message fields and script values: incoming calls reach the script handler's
// methods with converted fields, outgoing builders read the script's argument tuple.
#include <Python.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/python/bind/converters.h"
#include "engine/python/bind/exception_translation.h"

namespace async {

// Script values of message fields: bytes as str, int32 and enums as int, uint32 as int (long
// above 2^31 - 1), int64 always as long. New references; null with the script exception set.
inline PyObject* to_script(const std::string& value) {
    return zubo::python::bind::Converter<std::string>::ToPython(value);
}
inline PyObject* to_script(int32_t value) { return PyInt_FromLong(value); }
inline PyObject* to_script(uint32_t value) { return zubo::python::bind::Converter<uint32_t>::ToPython(value); }
inline PyObject* to_script(int64_t value) { return PyLong_FromLongLong(value); }
inline PyObject* to_script(bool value) { return PyBool_FromLong(value ? 1 : 0); }

namespace detail {
// Looks the method up, calls it with the values (stolen) and drops the result; a script exception
// on the way is printed and cleared.
void call_script_with(PyObject* handler, const char* name, PyObject* const* values, Py_ssize_t count);
}  // namespace detail

template <typename... Values>
void call_script(PyObject* handler, const char* name, const Values&... values) {
    PyObject* converted[sizeof...(Values) + 1] = {to_script(values)..., nullptr};
    detail::call_script_with(handler, name, converted, sizeof...(Values));
}

namespace detail {
[[noreturn]] void raise_conversion_error(PyObject* item, const char* cppName);
}  // namespace detail

// Element `index` of a builder's argument tuple, converted as the binding layer converts an
// argument; a missing or unconvertible element raises its script exception (ErrorAlreadySet).
template <typename T>
T script_argument(PyObject* args, Py_ssize_t index) {
    using zubo::python::bind::Converter;
    PyObject* item = PySequence_GetItem(args, index);
    if (item == nullptr) {
        throw zubo::python::bind::ErrorAlreadySet{};
    }
    T value{};
    if (!Converter<T>::Accepts(item)) {
        detail::raise_conversion_error(item, Converter<T>::Name());
    }
    const bool read = Converter<T>::Read(item, value);
    Py_DECREF(item);
    if (!read) {
        throw zubo::python::bind::ErrorAlreadySet{};
    }
    return value;
}

}  // namespace async
