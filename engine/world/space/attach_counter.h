#pragma once

#include <cstdint>

typedef struct _typeobject PyTypeObject;
typedef struct _object PyObject;

namespace zubo::world {

// The counted header of a space object's script wrapper: the interpreter's object header (count and
// type, laid out as the interpreter lays it out), the wrapper's weak-reference list and a hook that
// runs just before the last reference goes, which clears the wrapper's pointers to its object. The
// scene graph holds one reference for every link of the object's node. Main thread.
class AttachCounter {
public:
    using ReleaseHook = void (*)(PyObject* self);

    AttachCounter(PyTypeObject* type, ReleaseHook hook) : refCount(1), type(type), releaseHook(hook) {}

    void AddRef() { ++refCount; }
    // Runs the hook when this is the last reference, then drops it; at zero the type's release
    // function frees the wrapper. The count after the decrement.
    int32_t Release();
    // Runs the hook without dropping a reference: the wrapper learns that its object is gone.
    void Invalidate() {
        if (releaseHook != nullptr)
            releaseHook(AsScriptObject());
    }
    int32_t GetRefCount() const { return static_cast<int32_t>(refCount); }
    PyObject* AsScriptObject() { return reinterpret_cast<PyObject*>(this); }

private:
    intptr_t refCount;
    PyTypeObject* type;
    // The wrapper's; the engine leaves it alone.
    PyObject* weakReferences = nullptr;
    ReleaseHook releaseHook;
};

}  // namespace zubo::world
