#include "engine/game/record_fields.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/game/i_record_stream.h"

namespace zubo::common {

bool TransferU8(IRecordStream& stream, uint8_t& value) { return stream.Transfer(&value, 1); }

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

bool TransferF64(IRecordStream& stream, double& value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    uint32_t low = static_cast<uint32_t>(bits);
    uint32_t high = static_cast<uint32_t>(bits >> 32);
    if (!TransferU32(stream, low) || !TransferU32(stream, high))
        return false;
    value = std::bit_cast<double>(static_cast<uint64_t>(high) << 32 | low);
    return true;
}

bool ReadRecordBytes(IRecordStream& stream, uint32_t length, std::string& out) {
    constexpr uint32_t kPiece = 64u << 10;
    if (length > kMaxRecordBytes)
        return false;
    std::string bytes;
    while (bytes.size() < length) {
        const size_t done = bytes.size();
        const size_t piece = std::min<size_t>(kPiece, length - done);
        bytes.resize(done + piece);
        if (!stream.Transfer(bytes.data() + done, piece))
            return false;
    }
    out = std::move(bytes);
    return true;
}

bool TransferSizedBytes(IRecordStream& stream, std::string& bytes) {
    if (stream.IsReading()) {
        uint32_t length = 0;
        return TransferU32(stream, length) && ReadRecordBytes(stream, length, bytes);
    }
    if (bytes.size() > kMaxRecordBytes)
        return false;
    uint32_t length = static_cast<uint32_t>(bytes.size());
    return TransferU32(stream, length) && stream.Transfer(bytes.data(), bytes.size());
}

}  // namespace zubo::common
