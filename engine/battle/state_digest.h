#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/utils/md5.h"

namespace zubo::game {

// An MD5 over simulation state, fed value by value in a fixed order: integers as their
// little-endian bytes, floats and doubles as their bit patterns (every NaN alike), never pointers
// or padding.
// Two peers (or two builds) that simulate alike give the same text.
class StateDigest {
public:
    StateDigest();

    void AddBytes(std::span<const uint8_t> bytes);
    void AddU8(uint8_t value) { AddBytes({&value, 1}); }
    void AddU16(uint16_t value);
    void AddU32(uint32_t value);
    void AddI32(int32_t value) { AddU32(static_cast<uint32_t>(value)); }
    void AddU64(uint64_t value);
    void AddFloat(float value);
    void AddDouble(double value);
    void AddU16s(std::span<const uint16_t> values);
    void AddText(const std::string& text);

    // 32 lower-case hexadecimal digits; the digest can take no more values afterwards.
    std::string Finish();

private:
    common::Md5Context context;
};

}  // namespace zubo::game
