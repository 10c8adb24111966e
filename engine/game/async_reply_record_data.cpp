/*
 * Keeps the outcome of asynchronous work as a record and gives it back during replay. Read builds
 * a record from the stream, Apply puts it with the event recorder under its reserved word and name
 * hash, and TakeReply later fetches it by such a pair and deletes it. The stored flag decides who
 * frees the record.
 */
#include "engine/game/async_reply_record_data.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/record_fields.h"
#include "engine/game/record_text.h"
#include "engine/utils/log_front.h"

namespace zubo::common {

IRecordData* AsyncReplyRecordData::Read(IRecordStream& stream) {
    auto* record = new AsyncReplyRecordData(0, 0, 0, 0);
    // A short record is refused rather than replayed with made-up fields.
    if (!record->Transfer(stream)) {
        delete record;
        return nullptr;
    }
    record->replayed = true;
    return record;
}

bool AsyncReplyRecordData::TakeReply(game::IEventRecorder* recorder, uint32_t key, uint32_t nameHash, int32_t* recordId,
                                     int32_t* resultCode) {
    IRecordData* found = recorder != nullptr ? recorder->FindReply(key, nameHash) : nullptr;
    // The cast gives null both for no record and for a record of another kind; the delete of found
    // covers the two cases, since deleting null does nothing.
    auto* reply = dynamic_cast<AsyncReplyRecordData*>(found);
    if (reply == nullptr) {
        delete found;
        LogError("data miss in AsyncReplyRecordData Replay.\n");
        *recordId = -1;
        *resultCode = 0;
        return false;
    }
    *recordId = static_cast<int32_t>(reply->recordId);
    *resultCode = reply->resultCode;
    delete reply;
    return true;
}

void AsyncReplyRecordData::Release() {
    // A stored reply belongs to the recorder and then to whoever takes it.
    if (!stored)
        delete this;
}

bool AsyncReplyRecordData::Serialize(IRecordStream& stream) { return Transfer(stream); }

bool AsyncReplyRecordData::Transfer(IRecordStream& stream) {
    // Reading and writing share this line, so its order is the stored layout; the chain stops at
    // the first field that fails.
    return TransferU32(stream, recordId) && TransferI32(stream, resultCode) && TransferU32(stream, reserved) &&
           TransferU32(stream, nameHash);
}

int32_t AsyncReplyRecordData::Apply(intptr_t flag) {
    // Testing stored keeps a second Apply from handing the same object to the recorder twice.
    if (!replayed || flag != 0 || stored)
        return 0;
    // If the recorder is absent or StoreReply answers false, stored stays false and Release still
    // deletes the record.
    if (auto* recorder = GetEngineInterface<game::IEventRecorder>(EngineInterface::kEventRecorder))
        stored = recorder->StoreReply(reserved, nameHash, this);
    return 0;
}

int32_t AsyncReplyRecordData::ToString(char* buffer, size_t size) {
    return FormatRecordText(buffer, size, "AsyncReplyRecordData:data type:%d id:%d code:%d",
                            static_cast<int32_t>(reserved), static_cast<int32_t>(recordId), resultCode);
}

}  // namespace zubo::common
