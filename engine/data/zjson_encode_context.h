#pragma once

#include "engine/data/json_codec.h"

typedef struct _object PyObject;

namespace zubo::data {

// Keeps the Decimal type (or null when the module decimal is missing) and imports the interpreter's
// date and time interface; false with a script exception when that fails.
bool PrepareScriptEncoder(PyObject* decimalType);

// Fills the callbacks with which the codec reads script values: kinds, scalars, containers and
// their items.
void SetScriptEncoderCallbacks(JsonEncoder& encoder);

}  // namespace zubo::data
