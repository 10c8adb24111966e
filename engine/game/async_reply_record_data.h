#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game/i_record_data.h"

namespace zubo::game {
class IEventRecorder;
}

namespace zubo::common {

// Kind 0x201: how asynchronous work ended, keyed by a reserved word (the data type)
// and the HashString of the work's name.
class AsyncReplyRecordData final : public IRecordData {
public:
    AsyncReplyRecordData(uint32_t recordId, int32_t resultCode, uint32_t reserved, uint32_t nameHash)
        : recordId(recordId), resultCode(resultCode), reserved(reserved), nameHash(nameHash) {}
    // The record factory; what it reads is a replayed record.
    static IRecordData* Read(IRecordStream& stream);
    // Hands the stored reply over: true with its id and code, or logs and answers false with
    // id -1 and code 0 when the recorder holds none.
    static bool TakeReply(game::IEventRecorder* recorder, uint32_t key, uint32_t nameHash, int32_t* recordId,
                          int32_t* resultCode);

    void Release() override;
    bool Serialize(IRecordStream& stream) override;
    // A replayed record applied with flag 0 is stored with the engine's event recorder.
    int32_t Apply(intptr_t flag) override;
    int32_t ToString(char* buffer, size_t size) override;

    uint32_t GetRecordId() const { return recordId; }
    int32_t GetResultCode() const { return resultCode; }
    uint32_t GetReserved() const { return reserved; }
    uint32_t GetNameHash() const { return nameHash; }

private:
    bool Transfer(IRecordStream& stream);

    uint32_t recordId;
    int32_t resultCode;
    uint32_t reserved;
    uint32_t nameHash;
    bool replayed = false;
    bool stored = false;
};

}  // namespace zubo::common
