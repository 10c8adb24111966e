#pragma once

typedef struct _object PyObject;

namespace async {

// Adds the script class `rpc_handler` to the module; false with the script exception set.
bool add_rpc_handler_class(PyObject* module);

}  // namespace async
