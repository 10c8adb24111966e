#include "engine/utils/bxml_value.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/utils/bxml_format.h"
#include "engine/utils/xml_text_values.h"

namespace bxml {
namespace {

uint32_t LoadU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float LoadF32(const uint8_t* bytes) {
    const uint32_t bits = LoadU32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Toward zero, saturating at the type's range; NaN gives 0. A plain cast would be undefined there.
template <typename T>
T TruncateFloat(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(static_cast<double>(value));
    if (truncated <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(truncated);
}

// The 32 bits of an integer value, or the bool byte; false for other types.
bool IntegerBits(const ValueView& value, uint32_t* bits) {
    switch (value.type) {
        case kTypeInt:
        case kTypeUInt:
            *bits = LoadU32(value.data);
            return true;
        case kTypeBool:
            *bits = value.data[0];
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ToBool(const ValueView& value, bool* out) {
    switch (value.type) {
        case kTypeInt:
        case kTypeUInt:
        case kTypeBool: {
            uint32_t bits = 0;
            IntegerBits(value, &bits);
            *out = bits != 0;
            return true;
        }
        case kTypeText:
            *out = zubo::utils::EqualsIgnoreCaseAscii(reinterpret_cast<const char*>(value.data), "true");
            return true;
        default:
            return false;
    }
}

bool ToInt(const ValueView& value, int32_t* out) {
    uint32_t bits = 0;
    if (IntegerBits(value, &bits)) {
        *out = static_cast<int32_t>(bits);
        return true;
    }
    if (value.type == kTypeFloat) {
        *out = TruncateFloat<int32_t>(LoadF32(value.data));
        return true;
    }
    return false;
}

bool ToUInt(const ValueView& value, uint32_t* out) {
    uint32_t bits = 0;
    if (IntegerBits(value, &bits)) {
        *out = bits;
        return true;
    }
    if (value.type == kTypeFloat) {
        *out = TruncateFloat<uint32_t>(LoadF32(value.data));
        return true;
    }
    return false;
}

bool ToFloat(const ValueView& value, float* out) {
    switch (value.type) {
        case kTypeInt:
            *out = static_cast<float>(static_cast<int32_t>(LoadU32(value.data)));
            return true;
        case kTypeUInt:
            *out = static_cast<float>(LoadU32(value.data));
            return true;
        case kTypeFloat:
            *out = LoadF32(value.data);
            return true;
        default:
            return false;
    }
}

bool ToText(const ValueView& value, std::string* out) {
    switch (value.type) {
        case kTypeText:
            out->assign(reinterpret_cast<const char*>(value.data));
            return true;
        case kTypeInt:
            *out = zubo::utils::FormatIntText(static_cast<int32_t>(LoadU32(value.data)));
            return true;
        case kTypeBool:
            out->assign(value.data[0] != 0 ? "TRUE" : "FALSE");
            return true;
        case kTypeUInt:
            *out = zubo::utils::FormatUIntText(LoadU32(value.data));
            return true;
        case kTypeFloat:
            *out = zubo::utils::FormatFloatText(LoadF32(value.data));
            return true;
        case kTypeFloatArray:
            out->clear();
            for (uint32_t i = 0; i < value.count; ++i) {
                if (i != 0) {
                    out->push_back(',');
                }
                out->append(zubo::utils::FormatFloatText(LoadF32(value.data + 4 * size_t{i})));
            }
            return true;
        default:
            return false;
    }
}

bool ToFloatArray(const ValueView& value, float* out, uint32_t capacity, uint32_t* count) {
    *count = 0;
    if (value.type != kTypeFloatArray || value.count > capacity || (out == nullptr && value.count != 0)) {
        return false;
    }
    for (uint32_t i = 0; i < value.count; ++i) {
        out[i] = LoadF32(value.data + 4 * size_t{i});
    }
    *count = value.count;
    return true;
}

}  // namespace bxml
