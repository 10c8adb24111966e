#pragma once

typedef struct _object PyObject;

namespace async {

// Adds the script classes `async_arq_connection` and `async_arq_server` to the module; false with
// the script exception set.
bool add_async_arq_classes(PyObject* module);

}  // namespace async
