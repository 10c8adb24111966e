#pragma once

typedef struct _object PyObject;

namespace zubo::python {

// A script callable with its argument tuple and an object kept alive with it (the owner of a
// bound call). Each non-null object is held by a counted reference.
class PyCallback {
public:
    // Events over this callback run script code.
    static constexpr bool kIsScript = true;

    PyCallback() = default;
    PyCallback(PyObject* callable, PyObject* arguments, PyObject* owner);
    PyCallback(const PyCallback& other);
    PyCallback& operator=(const PyCallback& other);
    virtual ~PyCallback();

    // Calls the callable with the arguments (none when there is no tuple) under the interpreter
    // lock; a raised error is printed and the result dropped. Nothing without a callable.
    void Call() const;
    void operator()() const { Call(); }
    // Whether the key is the held callable, or a bound method of the same class, function and
    // instance. The key must be a script object.
    bool Matches(const void* key) const;

    PyObject* GetCallable() const { return callable; }
    PyObject* GetArguments() const { return arguments; }
    PyObject* GetOwner() const { return owner; }

private:
    PyObject* callable = nullptr;
    PyObject* arguments = nullptr;
    PyObject* owner = nullptr;
};

// The callable matching of script events.
bool CallablesMatch(PyObject* held, const void* key);

}  // namespace zubo::python
