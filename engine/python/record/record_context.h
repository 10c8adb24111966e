#pragma once

#include <cstdint>

namespace zubo::game {
class IEventRecorder;
}

namespace zubo::python {

// The engine's event recorder ("IEventRecorder_1.0") as the host found it; null without one.
game::IEventRecorder* GetRecorder();
// Whether script value records carry the id of their call stack, in both directions.
bool IsRecordTraceOn();
// The game's logic frame count; 0 before the game is linked.
int32_t GetRecordFrameCount();

}  // namespace zubo::python
