#pragma once

typedef struct _object PyObject;

namespace async {

// Adds the script class `async_connection` to the module; false with the script exception set.
bool add_async_connection_class(PyObject* module);

}  // namespace async
