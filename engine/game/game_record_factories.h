#pragma once

#include <cstddef>

#include "engine/game/i_event_recorder.h"

namespace zubo::game {

inline constexpr size_t kGameRecordFactoryCount = 4;

// The table the file-system set-up registers: input, render frame, render time and clock value.
const RecordFactoryEntry* GetGameRecordFactories();

}  // namespace zubo::game
