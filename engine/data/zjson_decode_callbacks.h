#pragma once

#include "engine/data/json_codec.h"

namespace zubo::data {

// Fills the callbacks with which the codec builds script values: unicode strings and names,
// dicts, lists, int below 2^31 in magnitude and long beyond, floats, and ObjectId of the scripts'
// bson.objectid for identifier tokens.
void SetScriptDecoderCallbacks(JsonDecoder& decoder);

}  // namespace zubo::data
