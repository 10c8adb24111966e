#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/data/json_codec.h"

typedef struct _object PyObject;

namespace zubo::data {

// One decoding's short strings: member names repeat in every record, so each distinct short text
// is made and hashed once and then shared. A fixed table of slots, a new text replacing the one in
// its slot, keeps the memory the same whatever the input. Holds a reference to each kept string.
class DecodedStrings {
public:
    DecodedStrings() = default;
    ~DecodedStrings();
    DecodedStrings(const DecodedStrings&) = delete;
    DecodedStrings& operator=(const DecodedStrings&) = delete;

    // A new reference to the unicode object of the units, or null with the script error set.
    PyObject* Make(const uint16_t* start, const uint16_t* end);

private:
    static constexpr size_t kSlots = 512;
    static constexpr size_t kLongestKept = 32;

    PyObject* slots[kSlots] = {};
};

// Fills the callbacks with which the codec builds script values: unicode strings and names,
// dicts, lists, int below 2^31 in magnitude and long beyond, floats, and ObjectId of the scripts'
// bson.objectid for identifier tokens. `strings` serves this decoding's strings.
void SetScriptDecoderCallbacks(JsonDecoder& decoder, DecodedStrings& strings);

}  // namespace zubo::data
