#pragma once

#include <Python.h>

#include <cstddef>

namespace zubo::world {

// The module's list of a kind's live handles, newest first, with its length: a handle is linked in
// when it is bound and unlinked as it goes. The handle type carries `next` (older), `previous` (newer)
// and `linked`. Main thread, under the interpreter lock.
template <typename Handle>
class LiveHandleList {
public:
    void Link(Handle* handle) {
        handle->previous = nullptr;
        handle->next = newest;
        if (newest != nullptr)
            newest->previous = handle;
        newest = handle;
        handle->linked = true;
        ++count;
    }
    void Unlink(Handle* handle) {
        if (!handle->linked)
            return;
        if (handle->previous != nullptr)
            handle->previous->next = handle->next;
        else
            newest = handle->next;
        if (handle->next != nullptr)
            handle->next->previous = handle->previous;
        handle->next = handle->previous = nullptr;
        handle->linked = false;
        --count;
    }
    // A new tuple of the handles, newest first; null with the interpreter's error.
    PyObject* Tuple() const {
        PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(count));
        if (tuple == nullptr)
            return nullptr;
        Py_ssize_t i = 0;
        for (Handle* handle = newest; handle != nullptr && i < static_cast<Py_ssize_t>(count); handle = handle->next) {
            auto* object = reinterpret_cast<PyObject*>(handle);
            Py_INCREF(object);
            PyTuple_SET_ITEM(tuple, i++, object);
        }
        return tuple;
    }
    size_t Count() const { return count; }

private:
    Handle* newest = nullptr;
    size_t count = 0;
};

}  // namespace zubo::world
