/*
 * Applies a record on the spot, so whatever a caller records has taken effect by the time Record
 * returns.
 */
#include "engine/game/event_recorder_null.h"

#include "engine/game/i_record_data.h"
#include "engine/game/record_kinds.h"

namespace zubo::game {

EventRecorderNull& EventRecorderNull::Instance() {
    static EventRecorderNull recorder;
    return recorder;
}

int32_t EventRecorderNull::GetMode() { return kRecordModeNone; }

void EventRecorderNull::Record(uint32_t kind, common::IRecordData* data, intptr_t flag) {
    if (data == nullptr)
        return;
    // Apply must come first, since the record may be gone after Release.
    data->Apply(flag);
    data->Release();
}

}  // namespace zubo::game
