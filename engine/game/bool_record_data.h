#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game/queued_record_data.h"
#include "engine/game/record_kinds.h"

namespace zubo::common {

struct BoolRecordTraits {
    using Value = bool;
    static constexpr uint32_t kKind = game::kRecordKindBool;
    static constexpr const char* kMissMessage = "data[BoolRecordData] miss in Replay.\n";
    static bool Transfer(IRecordStream& stream, Value& value);
    static int32_t Describe(const Value& value, char* buffer, size_t size);
};

// Kind 0x600: one flag, such as whether a file existed.
using BoolRecordData = QueuedRecordData<BoolRecordTraits>;

}  // namespace zubo::common
