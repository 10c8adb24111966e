#include "engine/python/compiled_script.h"

#include <Python.h>
#include <marshal.h>

#include <climits>

namespace zubo::python {

bool HasCompiledScriptHeader(const char* bytes, size_t size) {
    if (size < kCompiledScriptHeaderSize) {
        return false;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return b[0] == (kCompiledScriptMagic & 0xFF) && b[1] == (kCompiledScriptMagic >> 8) && b[2] == '\r' && b[3] == '\n';
}

PyObject* ReadCompiledScript(const char* bytes, size_t size, const char* name, bool headerOptional) {
    size_t offset = 0;
    if (HasCompiledScriptHeader(bytes, size)) {
        offset = kCompiledScriptHeaderSize;
    } else if (!headerOptional) {
        PyErr_Format(PyExc_ImportError, "Bad magic number in %s", name);
        return nullptr;
    }
    const size_t length = size - offset;
    if (length > static_cast<size_t>(INT_MAX)) {
        PyErr_Format(PyExc_ImportError, "%s is too large", name);
        return nullptr;
    }
    PyObject* code = PyMarshal_ReadObjectFromString(const_cast<char*>(bytes + offset), static_cast<Py_ssize_t>(length));
    if (code == nullptr) {
        return nullptr;
    }
    if (!PyCode_Check(code)) {
        Py_DECREF(code);
        PyErr_Format(PyExc_ImportError, "Non-code object in %s", name);
        return nullptr;
    }
    return code;
}

}  // namespace zubo::python
