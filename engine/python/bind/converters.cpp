#include "engine/python/bind/converters.h"

namespace zubo::python::bind::detail {
namespace {

bool Overflow(PyObject* value, const char* limit) {
    PyObject* text = PyObject_Repr(value);
    PyErr_Format(PyExc_OverflowError, "%s does not fit %s", text != nullptr ? PyString_AsString(text) : "value", limit);
    Py_XDECREF(text);
    return false;
}

}  // namespace

bool ReadSigned(PyObject* value, int64_t low, int64_t high, int64_t& out) {
    int overflow = 0;
    const long long read = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (read == -1 && PyErr_Occurred() != nullptr) {
        return false;
    }
    if (overflow != 0 || read < low || read > high) {
        return Overflow(value, high > INT32_MAX ? "a signed 64-bit integer" : "a signed 32-bit integer");
    }
    out = read;
    return true;
}

bool ReadUnsigned(PyObject* value, uint64_t high, uint64_t& out) {
    const char* limit = high > UINT32_MAX ? "an unsigned 64-bit integer" : "an unsigned 32-bit integer";
    if (PyInt_Check(value)) {
        const long read = PyInt_AS_LONG(value);
        if (read < 0 || static_cast<uint64_t>(read) > high) {
            return Overflow(value, limit);
        }
        out = static_cast<uint64_t>(read);
        return true;
    }
    if (_PyLong_Sign(value) < 0) {
        return Overflow(value, limit);
    }
    const unsigned long long read = PyLong_AsUnsignedLongLong(value);
    if (read == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return Overflow(value, limit);
    }
    if (read > high) {
        return Overflow(value, limit);
    }
    out = read;
    return true;
}

}  // namespace zubo::python::bind::detail
