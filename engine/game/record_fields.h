#pragma once

#include <cstdint>
#include <string>

namespace zubo::common {

class IRecordStream;

// Moves one little-endian field through a record stream in either direction: written from the
// value, or read into it. A failed read leaves the value as it was.
bool TransferU8(IRecordStream& stream, uint8_t& value);
bool TransferU32(IRecordStream& stream, uint32_t& value);
bool TransferI32(IRecordStream& stream, int32_t& value);
bool TransferI16(IRecordStream& stream, int16_t& value);
bool TransferF32(IRecordStream& stream, float& value);
bool TransferF64(IRecordStream& stream, double& value);

// The longest byte run a record may carry; a longer length read from a stream is refused.
inline constexpr uint32_t kMaxRecordBytes = 256u << 20;

// Reads length bytes into out. The bytes arrive in bounded pieces, so a length that the stream
// cannot back costs no more memory than the bytes that are really there.
bool ReadRecordBytes(IRecordStream& stream, uint32_t length, std::string& out);
// A u32 length and that many bytes, in either direction.
bool TransferSizedBytes(IRecordStream& stream, std::string& bytes);

}  // namespace zubo::common
