#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game/i_record_data.h"

namespace zubo::common {

// Kind 0x601: one 32-bit value, the game clock in milliseconds.
class DwordRecordData final : public IRecordData {
public:
    explicit DwordRecordData(uint32_t value) : value(value) {}
    // The record factory; what it reads is a replayed record.
    static IRecordData* Read(IRecordStream& stream);
    // The oldest replayed value, its record deleted; logs and answers 0 when none is queued.
    static uint32_t TakeReplayed();

    void Release() override;
    bool Serialize(IRecordStream& stream) override;
    // A replayed record applied with flag 0 joins the replay queue.
    int32_t Apply(intptr_t flag) override;
    int32_t ToString(char* buffer, size_t size) override;

    uint32_t GetValue() const { return value; }

private:
    uint32_t value;
    bool replayed = false;
    bool queued = false;
};

}  // namespace zubo::common
