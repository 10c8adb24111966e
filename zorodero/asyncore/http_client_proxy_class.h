#pragma once

typedef struct _object PyObject;

namespace async {

// Adds the script class `http_client_proxy` to the module; false with the script exception set.
bool add_http_client_proxy_class(PyObject* module);

}  // namespace async
