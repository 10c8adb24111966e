#include "engine/game/recorded_clock.h"

#include "engine/game/dword_record_data.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/record_kinds.h"
#include "engine/utils/elapsed_time.h"

namespace zubo::game {

namespace {

uint32_t ProcessClockMs() { return static_cast<uint32_t>(static_cast<uint64_t>(common::GetElapsedTimeMs())); }

}  // namespace

RecordedClock::RecordedClock(Source source) : source(source != nullptr ? source : ProcessClockMs) {}

uint32_t RecordedClock::GetTickCount(int32_t currentMode, IEventRecorder* recorder) {
    if (!modeKnown) {
        mode = currentMode;
        modeKnown = true;
    }
    if (mode == kRecordModeReplaying)
        return common::DwordRecordData::TakeReplayed().value_or(0);
    uint32_t now = source();
    if (mode == kRecordModeRecording && recorder != nullptr)
        recorder->Record(kRecordKindDword, new common::DwordRecordData(now), 0);
    return now;
}

}  // namespace zubo::game
