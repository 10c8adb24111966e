#include "engine/game/render_record_data.h"

#include "engine/game/record_fields.h"
#include "engine/game/record_kinds.h"
#include "engine/game/record_text.h"
#include "engine/game/replay_queues.h"

namespace zubo::game {

common::IRecordData* RenderFrameRecordData::Read(common::IRecordStream& stream) {
    int32_t frameTime = 0;
    if (!common::TransferI32(stream, frameTime))
        return nullptr;
    auto* record = new RenderFrameRecordData(frameTime);
    record->replayed = true;
    return record;
}

void RenderFrameRecordData::Release() {
    // A queued record belongs to the replay queue and then to whoever takes it.
    if (!queued)
        delete this;
}

bool RenderFrameRecordData::Serialize(common::IRecordStream& stream) { return common::TransferI32(stream, frameTime); }

int32_t RenderFrameRecordData::Apply(intptr_t flag) {
    if (replayed && flag == 0 && !queued) {
        queued = true;
        ReplayQueues::Instance().PushRecord(kRecordKindRenderFrame, this);
    }
    return 0;
}

int32_t RenderFrameRecordData::ToString(char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "RenderFrameRecordData: %d", frameTime);
}

common::IRecordData* RenderTimeRecordData::Read(common::IRecordStream& stream) {
    float time = 0.0f;
    if (!common::TransferF32(stream, time))
        return nullptr;
    auto* record = new RenderTimeRecordData(time);
    record->replayed = true;
    return record;
}

void RenderTimeRecordData::Release() {
    if (!queued)
        delete this;
}

bool RenderTimeRecordData::Serialize(common::IRecordStream& stream) { return common::TransferF32(stream, time); }

int32_t RenderTimeRecordData::Apply(intptr_t flag) {
    if (replayed && flag == 0 && !queued) {
        queued = true;
        ReplayQueues::Instance().PushRecord(kRecordKindRenderTime, this);
    }
    return 0;
}

int32_t RenderTimeRecordData::ToString(char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "RenderTimeRecordData: %.2lf", static_cast<double>(time));
}

}  // namespace zubo::game
