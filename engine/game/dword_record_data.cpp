#include "engine/game/dword_record_data.h"

#include "engine/game/record_fields.h"
#include "engine/game/record_kinds.h"
#include "engine/game/record_text.h"
#include "engine/game/replay_queues.h"
#include "engine/utils/log_front.h"

namespace zubo::common {

IRecordData* DwordRecordData::Read(IRecordStream& stream) {
    uint32_t value = 0;
    if (!TransferU32(stream, value))
        return nullptr;
    auto* record = new DwordRecordData(value);
    record->replayed = true;
    return record;
}

uint32_t DwordRecordData::TakeReplayed() {
    IRecordData* record = game::ReplayQueues::Instance().TakeRecord(game::kRecordKindDword);
    if (record == nullptr) {
        LogError("data[DwordRecordData] miss in Replay.\n");
        return 0;
    }
    uint32_t value = static_cast<DwordRecordData*>(record)->value;
    delete record;
    return value;
}

void DwordRecordData::Release() {
    if (!queued)
        delete this;
}

bool DwordRecordData::Serialize(IRecordStream& stream) { return TransferU32(stream, value); }

int32_t DwordRecordData::Apply(intptr_t flag) {
    if (replayed && flag == 0 && !queued) {
        queued = true;
        game::ReplayQueues::Instance().PushRecord(game::kRecordKindDword, this);
    }
    return 0;
}

int32_t DwordRecordData::ToString(char* buffer, size_t size) {
    return FormatRecordText(buffer, size, "DwordRecordData:value:%d", static_cast<int32_t>(value));
}

}  // namespace zubo::common
