#pragma once

typedef struct _object PyObject;

namespace zubo::data {

// Raises KeyError carrying the key itself, wrapped so that a tuple key stays one argument.
void RaiseKeyError(PyObject* key);

}  // namespace zubo::data
