#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::common {
class AsyncData;
}

namespace zubo::python {

// game3d.shared_object: a script handle on a shared resource that loads asynchronously.
PyTypeObject* SharedObjectType();

// True for the type and its subtypes; false for null.
bool IsSharedObject(PyObject* object);
// A new wrapper that takes over one reference to the resource (dropped with Release when the
// wrapper goes). Null with a script exception set on failure, the reference then released.
PyObject* NewSharedObject(common::AsyncData* resource);
// The wrapped resource, or null for another object.
common::AsyncData* GetSharedObjectResource(PyObject* object);

}  // namespace zubo::python
