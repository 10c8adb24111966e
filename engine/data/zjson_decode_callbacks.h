#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// One decoding's dicts and lists stay out of the collector until the whole value is made, so the
// collections that the decoding's allocations start do not walk a tree still being built (a
// result that dies young is never walked). A JSON tree holds no cycle. Each container is held
// here, so that one replaced by a repeated member name cannot leave a dangling entry.
class BuiltContainers {
public:
    BuiltContainers() = default;
    ~BuiltContainers();
    BuiltContainers(const BuiltContainers&) = delete;
    BuiltContainers& operator=(const BuiltContainers&) = delete;

    // Takes a new container out of the collector; false (nothing held) when memory runs out.
    bool Keep(PyObject* container);
    // A dict tracks itself when a container is set in it: it is taken out again until the end.
    void KeepOut(PyObject* dict);
    // The decoding succeeded: the containers join the collector as Python's json leaves them, and
    // are let go.
    void TrackAll();

private:
    std::vector<PyObject*> kept;
    std::vector<PyObject*> trackedDicts;
};

struct ScriptDecoding {
    DecodedStrings strings;
    BuiltContainers containers;
};

// Fills the callbacks with which the codec builds script values: unicode strings and names,
// dicts, lists, int below 2^31 in magnitude and long beyond, floats, and ObjectId of the scripts'
// bson.objectid for identifier tokens. `decoding` serves this decoding's strings and containers;
// its TrackAll is called once the value is whole.
void SetScriptDecoderCallbacks(JsonDecoder& decoder, ScriptDecoding& decoding);

}  // namespace zubo::data
