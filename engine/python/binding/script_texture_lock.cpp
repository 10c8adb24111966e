#include "engine/python/binding/script_texture_lock.h"

#include <Python.h>

#include <algorithm>
#include <cstring>

#include "engine/python/binding/script_texture_object.h"
#include "engine/render/i_texture.h"

namespace zubo::python {
namespace {

constexpr uint32_t kTexelBytes = 4;

// The array type of the array module; null with the error set when it cannot be imported.
PyObject* ArrayType() {
    PyObject* module = PyImport_ImportModule("array");
    if (module == nullptr) {
        return nullptr;
    }
    PyObject* type = PyObject_GetAttrString(module, "array");
    Py_DECREF(module);
    return type;
}

// The locked rows packed into an array of unsigned 32-bit texels: each row keeps its padding.
PyObject* CopyToArray(const ScriptTextureLock& lock) {
    const size_t rowBytes = static_cast<size_t>(lock.pitch / kTexelBytes) * kTexelBytes;
    PyObject* bytes = PyString_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(rowBytes * lock.height));
    if (bytes == nullptr) {
        return nullptr;
    }
    char* into = PyString_AS_STRING(bytes);
    for (uint32_t row = 0; row < lock.height; ++row) {
        std::memcpy(into + rowBytes * row, lock.pixels + static_cast<size_t>(lock.pitch) * row, rowBytes);
    }
    PyObject* type = ArrayType();
    PyObject* array = type != nullptr ? PyObject_CallFunction(type, const_cast<char*>("sO"), "I", bytes) : nullptr;
    Py_XDECREF(type);
    Py_DECREF(bytes);
    return array;
}

// Copies what the array holds back into the locked rows; an array grown or shrunk since writes
// no more than it has and no more than the lock covers.
bool WriteBack(const ScriptTextureLock& lock, PyObject* array) {
    const void* data = nullptr;
    Py_ssize_t length = 0;
    if (PyObject_AsReadBuffer(array, &data, &length) < 0) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(lock.pitch / kTexelBytes) * kTexelBytes;
    const auto* from = static_cast<const uint8_t*>(data);
    size_t left = static_cast<size_t>(length);
    for (uint32_t row = 0; row < lock.height && left > 0; ++row) {
        const size_t bytes = std::min(rowBytes, left);
        std::memcpy(lock.pixels + static_cast<size_t>(lock.pitch) * row, from + rowBytes * row, bytes);
        left -= bytes;
    }
    return true;
}

}  // namespace

void EndScriptTextureLock(PyObject* self) {
    ScriptTextureObject* object = AsScriptTexture(self);
    PyObject* array = object->lock.array;
    if (array == nullptr) {
        return;
    }
    object->texture->Unlock(0, 0);
    object->lock = ScriptTextureLock{};
    Py_DECREF(array);
}

PyObject* LockScriptTextureData(PyObject* self, PyObject* args) {
    unsigned char readOnly = 0;
    if (!PyArg_ParseTuple(args, "|b", &readOnly)) {
        return nullptr;
    }
    render::ITexture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    if (texture->GetBitsPerPixel() != 32) {
        PyErr_SetString(PyExc_RuntimeError, "only support 32bit texture locking!");
        return nullptr;
    }
    // A second lock starts afresh: the earlier array no longer writes back.
    EndScriptTextureLock(self);
    ScriptTextureLock lock{};
    uint32_t width = 0;
    texture->GetSize(&width, &lock.height);
    void* pixels = nullptr;
    // A lock for reading holds the current texels; any other lock is written whole at Unlock.
    if (!texture->Lock(&pixels, &lock.pitch, readOnly != 0, 0, 0, nullptr, 0) || pixels == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "texture lock failed!");
        return nullptr;
    }
    lock.pixels = static_cast<uint8_t*>(pixels);
    lock.readOnly = readOnly != 0;
    lock.array = CopyToArray(lock);
    if (lock.array == nullptr) {
        texture->Unlock(0, 0);
        return nullptr;
    }
    AsScriptTexture(self)->lock = lock;
    Py_INCREF(lock.array);
    return lock.array;
}

PyObject* FlushScriptTextureData(PyObject* self, PyObject* args) {
    PyObject* array = nullptr;
    if (!PyArg_ParseTuple(args, "O", &array)) {
        return nullptr;
    }
    PyObject* type = ArrayType();
    const bool isArray = type != nullptr && reinterpret_cast<PyObject*>(Py_TYPE(array)) == type;
    Py_XDECREF(type);
    if (!isArray) {
        PyErr_SetString(PyExc_TypeError, "an array is required!");
        return nullptr;
    }
    if (RequireTexture(self) == nullptr) {
        return nullptr;
    }
    const ScriptTextureLock& lock = AsScriptTexture(self)->lock;
    // Only the array handed out writes back; any array ends the lock.
    if (array == lock.array && !lock.readOnly && !WriteBack(lock, array)) {
        return nullptr;
    }
    EndScriptTextureLock(self);
    if (PySequence_DelSlice(array, 0, PY_SSIZE_T_MAX) < 0) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

}  // namespace zubo::python
