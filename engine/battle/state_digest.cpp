/*
 * Breaks typed values into bytes at fixed positions and feeds them to one running MD5 context, so
 * the result does not depend on the host's byte order. Every writer ends in AddBytes, which alone
 * updates the hash between the constructor's initialisation and Finish. Values carry no type mark
 * or separator, so two digests compare only when both sides add the same sequence.
 */
#include "engine/battle/state_digest.h"

#include <bit>
#include <cmath>
#include <vector>

namespace zubo::game {

StateDigest::StateDigest() { common::Md5Init(context); }

void StateDigest::AddBytes(std::span<const uint8_t> bytes) { common::Md5Update(context, bytes.data(), bytes.size()); }

void StateDigest::AddU16(uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    AddBytes(bytes);
}

void StateDigest::AddU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    AddBytes(bytes);
}

void StateDigest::AddU64(uint64_t value) {
    AddU32(static_cast<uint32_t>(value));
    AddU32(static_cast<uint32_t>(value >> 32));
}

// A NaN's sign and payload depend on how the compiler folded the operation that made it; every
// NaN counts as the same value.
void StateDigest::AddFloat(float value) { AddU32(std::isnan(value) ? 0x7fc00000u : std::bit_cast<uint32_t>(value)); }

void StateDigest::AddDouble(double value) {
    AddU64(std::isnan(value) ? 0x7ff8000000000000ull : std::bit_cast<uint64_t>(value));
}

// Gathers the bytes first so that a long array costs one hash update; the result equals calling
// AddU16 on each value. The element count is not hashed.
void StateDigest::AddU16s(std::span<const uint16_t> values) {
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size() * 2);
    for (const uint16_t value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    AddBytes(bytes);
}

void StateDigest::AddText(const std::string& text) {
    // The length goes first, so "ab" then "c" differs from "a" then "bc".
    AddU32(static_cast<uint32_t>(text.size()));
    AddBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::string StateDigest::Finish() {
    uint8_t digest[16];
    common::Md5Final(context, digest);
    return common::Md5ToHex(digest);
}

}  // namespace zubo::game
