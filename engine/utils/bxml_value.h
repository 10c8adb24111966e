#pragma once

#include <cstdint>
#include <string>

namespace bxml {

// A typed value inside a decoded payload: data points at the bytes after the type byte (for a
// float array, after its count). Only the decoder makes these, after checking their bounds.
struct ValueView {
    uint8_t type = 0;
    const uint8_t* data = nullptr;
    uint32_t count = 0;
};

// Each answers false when the stored type has no conversion to the asked one.
bool ToBool(const ValueView& value, bool* out);
bool ToInt(const ValueView& value, int32_t* out);
bool ToUInt(const ValueView& value, uint32_t* out);
bool ToFloat(const ValueView& value, float* out);
bool ToText(const ValueView& value, std::string* out);
// Copies only when all elements fit in capacity; otherwise *count is 0.
bool ToFloatArray(const ValueView& value, float* out, uint32_t capacity, uint32_t* count);

}  // namespace bxml
