#pragma once

typedef struct _object PyObject;

namespace async {

// Adds the script classes `async_udp_connection` and `async_udp_server` to the module; false with
// the script exception set.
bool add_async_udp_classes(PyObject* module);

}  // namespace async
