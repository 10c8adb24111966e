#include "engine/game/dword_record_data.h"

#include "engine/game/record_fields.h"
#include "engine/game/record_text.h"

namespace zubo::common {

bool DwordRecordTraits::Transfer(IRecordStream& stream, Value& value) { return TransferU32(stream, value); }

int32_t DwordRecordTraits::Describe(const Value& value, char* buffer, size_t size) {
    return FormatRecordText(buffer, size, "DwordRecordData:value:%d", static_cast<int32_t>(value));
}

}  // namespace zubo::common
