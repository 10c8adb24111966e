/*
 * Keeps the engine's hold on Python objects balanced in reference counts and under the interpreter
 * lock. ScriptCallable and the destructor of ScriptWeakRef open a ScriptLockScope before they
 * touch a count, while the constructors and Get of ScriptWeakRef take no lock and rely on the
 * caller's. Scopes nest: CallWithText holds one while Call takes another.
 */
#include "engine/world/anim/anim_script_ref.h"

#include <Python.h>

#include "engine/python/py_object_plus.h"
#include "engine/python/python.h"

namespace zubo::world {

ScriptWeakRef::ScriptWeakRef(python::PyObjectPlus* target) {
    if (target != nullptr) {
        reference = PyWeakref_NewRef(target->GetScriptObject(), nullptr);
        // A failed weak reference leaves this one empty, so Get answers null, and the raised error
        // is cleared so that it cannot surface in a later script call.
        if (reference == nullptr) {
            PyErr_Clear();
        }
    }
}

ScriptWeakRef::ScriptWeakRef(const ScriptWeakRef& other) : reference(other.reference) { Py_XINCREF(reference); }

ScriptWeakRef::~ScriptWeakRef() {
    if (reference != nullptr) {
        ScriptLockScope lock;
        Py_DECREF(reference);
    }
}

python::PyObjectPlus* ScriptWeakRef::Get() const {
    if (reference == nullptr) {
        return nullptr;
    }
    PyObject* target = PyWeakref_GET_OBJECT(reference);
    return target == Py_None ? nullptr : python::PyObjectPlus::FromScript(target);
}

void ScriptCallable::Reset(PyObject* next) {
    if (next == callable) {
        return;
    }
    ScriptLockScope lock;
    Py_XINCREF(next);
    PyObject* old = callable;
    callable = next;
    // Dropped last, since the release can run script code that comes back here: by then the member
    // already holds the new object.
    Py_XDECREF(old);
}

void ScriptCallable::Call(PyObject* arguments) const {
    if (callable == nullptr) {
        return;
    }
    ScriptLockScope lock;
    // The call may end the holder of this callable: nothing of it is touched afterwards.
    PyObject* held = callable;
    Py_INCREF(held);
    PyObject* empty = arguments == nullptr ? PyTuple_New(0) : nullptr;
    PyObject* result = PyObject_Call(held, arguments != nullptr ? arguments : empty, nullptr);
    if (result == nullptr) {
        python::Python::Instance().PrintError();
        PyErr_Clear();
    }
    Py_XDECREF(result);
    Py_XDECREF(empty);
    Py_DECREF(held);
}

void ScriptCallable::CallWithText(const char* text) const {
    if (callable == nullptr) {
        return;
    }
    ScriptLockScope lock;
    PyObject* arguments = Py_BuildValue("(s)", text);
    Call(arguments);
    Py_XDECREF(arguments);
}

ScriptLockScope::ScriptLockScope() : state(python::Python::Instance().EnsureGIL()) {}

ScriptLockScope::~ScriptLockScope() { python::Python::Instance().ReleaseGIL(state); }

}  // namespace zubo::world
