#pragma once

typedef struct _object PyObject;

namespace zubo::python {
class PyObjectPlus;
}

namespace zubo::world {

// A script weak reference to an engine script object: it keeps nothing alive and resolves to
// null once the object is gone. Made and dropped on the main thread under the interpreter lock;
// resolving only reads.
class ScriptWeakRef {
public:
    ScriptWeakRef() = default;
    explicit ScriptWeakRef(python::PyObjectPlus* target);
    ~ScriptWeakRef();
    ScriptWeakRef(const ScriptWeakRef& other);
    ScriptWeakRef& operator=(const ScriptWeakRef&) = delete;

    python::PyObjectPlus* Get() const;

private:
    PyObject* reference = nullptr;
};

// A counted script callable; it is released under the interpreter lock.
class ScriptCallable {
public:
    ScriptCallable() = default;
    ~ScriptCallable() { Reset(nullptr); }
    ScriptCallable(const ScriptCallable&) = delete;
    ScriptCallable& operator=(const ScriptCallable&) = delete;

    // Holds the new callable (null: none) and releases the old one.
    void Reset(PyObject* callable);
    explicit operator bool() const { return callable != nullptr; }
    PyObject* Get() const { return callable; }
    // Calls it, under the interpreter lock, with the arguments (null: none) and prints and clears
    // a raised error. Nothing without a callable.
    void Call(PyObject* arguments = nullptr) const;
    // Calls it with one text argument.
    void CallWithText(const char* text) const;
    // The cycle collector's visit of the callable held; 0 without one.
    int Visit(int (*visit)(PyObject* object, void* argument), void* argument) const {
        return callable != nullptr ? visit(callable, argument) : 0;
    }

private:
    PyObject* callable = nullptr;
};

// The interpreter lock for a scope, taken through the script host.
class ScriptLockScope {
public:
    ScriptLockScope();
    ~ScriptLockScope();
    ScriptLockScope(const ScriptLockScope&) = delete;
    ScriptLockScope& operator=(const ScriptLockScope&) = delete;

private:
    int state;
};

}  // namespace zubo::world
