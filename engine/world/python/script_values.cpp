/*
 * Converts between script values and engine values: colours, number pairs and flags come in,
 * tuples go out. The readers return false with the interpreter's error set and write their output
 * only once the whole value has been read. The tuple makers return a new reference, or null on
 * failure.
 */
#include "engine/world/python/script_values.h"

#include <Python.h>

#include <cstdint>

#include "engine/python/bind/converters.h"
#include "engine/world/service/script_numbers.h"

namespace zubo::world {

bool ScriptColorValue(PyObject* value, ColorF& out) {
    if (PyInt_Check(value) || PyLong_Check(value)) {
        uint32_t packed = 0;
        if (!ScriptUnsignedWord(value, packed))
            return false;
        out = ColorF(packed);
        return true;
    }
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a dword or tuple is required!");
        return false;
    }
    if (PyTuple_GET_SIZE(value) != 3) {
        PyErr_SetString(PyExc_ValueError, "tuple size must be 3!");
        return false;
    }
    float channels[3] = {0.0f, 0.0f, 0.0f};
    for (Py_ssize_t i = 0; i < 3; ++i) {
        if (!ScriptFloat(PyTuple_GET_ITEM(value, i), channels[i]))
            return false;
    }
    // Scales 0 to 255 down to 0 to 1, so (255, 51, 0) becomes 1.0, 0.2, 0.0.
    out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, 0.0f};
    return true;
}

bool ScriptFloatPair(PyObject* value, float& x, float& y) {
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a tuple is required!");
        return false;
    }
    if (PyTuple_GET_SIZE(value) != 2) {
        PyErr_SetString(PyExc_ValueError, "tuple size must be 2!");
        return false;
    }
    float pair[2] = {0.0f, 0.0f};
    for (Py_ssize_t i = 0; i < 2; ++i) {
        if (!ScriptFloat(PyTuple_GET_ITEM(value, i), pair[i]))
            return false;
    }
    x = pair[0];
    y = pair[1];
    return true;
}

PyObject* NewStringTuple(const std::vector<std::string>& items) {
    PyObject* list = python::bind::Converter<std::vector<std::string>>::ToPython(items);
    if (list == nullptr)
        return nullptr;
    PyObject* tuple = PyList_AsTuple(list);
    // The tuple holds its own references to the strings, so the list goes whether or not the
    // conversion worked.
    Py_DECREF(list);
    return tuple;
}

PyObject* NewTupleOf(size_t count, const std::function<PyObject*(size_t)>& make) {
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(count));
    for (size_t i = 0; tuple != nullptr && i < count; ++i) {
        PyObject* item = make(i);
        if (item == nullptr) {
            // Slots not yet filled are null, which tuple deallocation accepts; the items already
            // set are released with the tuple.
            Py_DECREF(tuple);
            return nullptr;
        }
        // Takes over the reference make gave, so the item is not released here.
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), item);
    }
    return tuple;
}

bool ParseStrictFlag(PyObject* args, bool& out) {
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(args, "O", &value))
        return false;
    // Tests identity, not truth: the int 1 parses without an error but gives false.
    out = value == Py_True;
    return true;
}

}  // namespace zubo::world
