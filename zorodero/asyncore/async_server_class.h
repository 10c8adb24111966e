#pragma once

typedef struct _object PyObject;

namespace async {

// Adds the script class `async_server` to the module; false with the script exception set.
bool add_async_server_class(PyObject* module);

}  // namespace async
