#pragma once

#include <memory>
#include <vector>

#include "engine/data/json_codec.h"

typedef struct _object PyObject;

namespace zubo::data {

struct ScriptValueRecord;

// What one encoding keeps of the values it is writing: a value takes a record when it begins and
// gives it back, emptied, when it ends, so an encoding makes no more records than its depth and
// reuses their text buffers.
class ScriptEncodeState {
public:
    explicit ScriptEncodeState(const JsonEncoder& encoder);
    ~ScriptEncodeState();
    ScriptEncodeState(const ScriptEncodeState&) = delete;
    ScriptEncodeState& operator=(const ScriptEncodeState&) = delete;

    bool SortsKeys() const { return sortKeys; }
    ScriptValueRecord* Take();
    void Give(ScriptValueRecord* record);
    // The one record of plain scalars (ints, floats, strings, booleans, None): a scalar is written
    // before the next value begins, so they all share it.
    ScriptValueRecord& Scalar() { return *scalar; }

private:
    bool sortKeys;
    std::unique_ptr<ScriptValueRecord> scalar;
    std::vector<std::unique_ptr<ScriptValueRecord>> spare;
};

// Keeps the Decimal type (or null when the module decimal is missing) and imports the interpreter's
// date and time interface; false with a script exception when that fails.
bool PrepareScriptEncoder(PyObject* decimalType);

// Fills the callbacks with which the codec reads script values: kinds, scalars, containers and
// their items. The state serves the encoding the encoder is set for and outlives it.
void SetScriptEncoderCallbacks(JsonEncoder& encoder, ScriptEncodeState& state);

}  // namespace zubo::data
