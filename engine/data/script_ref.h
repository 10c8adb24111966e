/*
 * Holds one Python reference, passes it on by move, and drops it on destruction.
 */
#pragma once

#include <Python.h>

namespace telepat {

// Owns one script reference; the interpreter lock is held wherever one lives.
class ScriptRef {
public:
    ScriptRef() = default;
    // Takes over a reference the caller already owns; for a borrowed one use Borrowed.
    explicit ScriptRef(PyObject* owned) : object_(owned) {}
    ~ScriptRef() { Py_XDECREF(object_); }
    ScriptRef(ScriptRef&& other) noexcept : object_(other.Release()) {}
    ScriptRef& operator=(ScriptRef&& other) noexcept {
        // Moving onto itself keeps the object: Release empties the holder first, so Reset finds
        // nothing to drop.
        Reset(other.Release());
        return *this;
    }
    ScriptRef(const ScriptRef&) = delete;
    ScriptRef& operator=(const ScriptRef&) = delete;

    static ScriptRef Borrowed(PyObject* object) {
        Py_XINCREF(object);
        return ScriptRef(object);
    }

    PyObject* Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    PyObject* Release() {
        PyObject* object = object_;
        object_ = nullptr;
        return object;
    }
    void Reset(PyObject* owned = nullptr) {
        PyObject* old = object_;
        object_ = owned;
        // Dropped last, because a destructor may run script code that must already see the new
        // value.
        Py_XDECREF(old);
    }

private:
    PyObject* object_ = nullptr;
};

}  // namespace telepat
