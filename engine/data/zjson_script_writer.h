#pragma once

#include <cstddef>

#include "engine/data/json_codec.h"

typedef struct _object PyObject;

namespace zubo::data {

// Encodes a script value as the codec would through the encoder's callbacks, byte for byte: the
// plain types most values are (str, unicode, int, float, bool, None, dict, list and tuple) are
// written directly, every other value through the callbacks, which the encoder must have. Returns
// what JSON_EncodeObject returns.
char* EncodeScriptValue(PyObject* value, JsonEncoder& encoder, char* buffer, size_t bufferSize);

}  // namespace zubo::data
