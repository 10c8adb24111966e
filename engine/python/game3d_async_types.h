#pragma once

typedef struct _object PyObject;

namespace zubo::python {

// Adds shared_object with its four SHARED_OBJECT_STATE_ constants, then async_task, to the
// game3d module. A type that cannot be made ready is left out, with its constants.
void RegisterAsyncTypes(PyObject* module);

}  // namespace zubo::python
