#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game/queued_record_data.h"
#include "engine/game/record_kinds.h"

namespace zubo::common {

struct DwordRecordTraits {
    using Value = uint32_t;
    static constexpr uint32_t kKind = game::kRecordKindDword;
    static constexpr const char* kMissMessage = "data[DwordRecordData] miss in Replay.\n";
    static bool Transfer(IRecordStream& stream, Value& value);
    static int32_t Describe(const Value& value, char* buffer, size_t size);
};

// Kind 0x601: one 32-bit value, the game clock in milliseconds.
using DwordRecordData = QueuedRecordData<DwordRecordTraits>;

}  // namespace zubo::common
