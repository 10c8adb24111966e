#include "engine/game/record_fields.h"

#include <bit>

#include "engine/game/i_record_stream.h"

namespace zubo::common {

bool TransferU32(IRecordStream& stream, uint32_t& value) {
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    if (!stream.Transfer(bytes, sizeof(bytes)))
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool TransferI32(IRecordStream& stream, int32_t& value) {
    uint32_t bits = static_cast<uint32_t>(value);
    if (!TransferU32(stream, bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool TransferI16(IRecordStream& stream, int16_t& value) {
    uint16_t bits = static_cast<uint16_t>(value);
    uint8_t bytes[2] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
    if (!stream.Transfer(bytes, sizeof(bytes)))
        return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
    return true;
}

bool TransferF32(IRecordStream& stream, float& value) {
    uint32_t bits = std::bit_cast<uint32_t>(value);
    if (!TransferU32(stream, bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

}  // namespace zubo::common
