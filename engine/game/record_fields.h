#pragma once

#include <cstdint>

namespace zubo::common {

class IRecordStream;

// Moves one little-endian field through a record stream in either direction: written from the
// value, or read into it. A failed read leaves the value as it was.
bool TransferU32(IRecordStream& stream, uint32_t& value);
bool TransferI32(IRecordStream& stream, int32_t& value);
bool TransferI16(IRecordStream& stream, int16_t& value);
bool TransferF32(IRecordStream& stream, float& value);

}  // namespace zubo::common
