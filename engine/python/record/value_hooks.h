#pragma once

#include <cstddef>

#include "engine/game/i_event_recorder.h"
#include "engine/python/record/hooked_functions.h"

namespace zubo::python {

// The tables handed to the event recorder, one entry per hooked function in kind order. Recording:
// no factories, install operations that hook each function with its record wrapper, no frame
// checks. Replaying: the value factories, install operations of the replay wrappers and the
// frame checks.
const game::RecordFactoryEntry* GetRecordHookTable();
const game::RecordFactoryEntry* GetReplayHookTable();
inline constexpr size_t kHookTableSize = kHookedFunctions.size();

// Forgets which call stacks have had their trace text recorded (a new recording begins).
void ForgetRecordedTraces();

}  // namespace zubo::python
