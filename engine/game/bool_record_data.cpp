/*
 * Moves one flag through a record stream as a single byte and describes it as text.
 */
#include "engine/game/bool_record_data.h"

#include "engine/game/record_fields.h"
#include "engine/game/record_text.h"

namespace zubo::common {

bool BoolRecordTraits::Transfer(IRecordStream& stream, Value& value) {
    uint8_t byte = value ? 1 : 0;
    if (!TransferU8(stream, byte))
        return false;
    // Any nonzero byte reads as true; after a write this restores the same value.
    value = byte != 0;
    return true;
}

int32_t BoolRecordTraits::Describe(const Value& value, char* buffer, size_t size) {
    return FormatRecordText(buffer, size, "BoolRecordData:value:%d", value ? 1 : 0);
}

}  // namespace zubo::common
