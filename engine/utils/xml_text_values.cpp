#include "engine/utils/xml_text_values.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace zubo::utils {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The magnitude of the digits after an optional sign, saturated at UINT64_MAX; false when no
// digit follows the sign.
bool ParseMagnitude(const char* text, bool* negative, uint64_t* magnitude) {
    while (IsSpace(*text)) {
        ++text;
    }
    *negative = false;
    if (*text == '+' || *text == '-') {
        *negative = *text == '-';
        ++text;
    }
    if (!IsDigit(*text)) {
        return false;
    }
    errno = 0;
    *magnitude = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE) {
        *magnitude = std::numeric_limits<uint64_t>::max();
    }
    return true;
}

}  // namespace

bool EqualsIgnoreCaseAscii(const char* text, const char* word) {
    if (text == nullptr || word == nullptr) {
        return false;
    }
    for (; *text != '\0' && *word != '\0'; ++text, ++word) {
        if (LowerAscii(*text) != LowerAscii(*word)) {
            return false;
        }
    }
    return *text == '\0' && *word == '\0';
}

bool ReadBoolText(const char* text, bool* out, bool defaultValue) {
    if (out == nullptr) {
        return false;
    }
    if (EqualsIgnoreCaseAscii(text, "true")) {
        *out = true;
        return true;
    }
    if (EqualsIgnoreCaseAscii(text, "false")) {
        *out = false;
        return true;
    }
    *out = defaultValue;
    return false;
}

bool ReadFloatText(const char* text, float* out, float defaultValue) {
    if (out == nullptr) {
        return false;
    }
    if (text == nullptr) {
        *out = defaultValue;
        return false;
    }
    const double parsed = std::strtod(text, nullptr);
    // Narrowing a double beyond the float range is undefined; such text reads as infinity.
    if (std::isfinite(parsed) && std::fabs(parsed) > std::numeric_limits<float>::max()) {
        *out = parsed > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    } else {
        *out = static_cast<float>(parsed);
    }
    return true;
}

bool ReadIntText(const char* text, int32_t* out, int32_t defaultValue) {
    if (out == nullptr) {
        return false;
    }
    if (text == nullptr) {
        *out = defaultValue;
        return false;
    }
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ParseMagnitude(text, &negative, &magnitude)) {
        *out = 0;
        return true;
    }
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (magnitude > limit) {
        magnitude = limit;
    }
    *out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

bool ReadUIntText(const char* text, uint32_t* out, uint32_t defaultValue) {
    if (out == nullptr) {
        return false;
    }
    if (text == nullptr) {
        *out = defaultValue;
        return false;
    }
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ParseMagnitude(text, &negative, &magnitude)) {
        *out = 0;
        return true;
    }
    if (magnitude > std::numeric_limits<uint32_t>::max()) {
        *out = std::numeric_limits<uint32_t>::max();
    } else {
        const auto value = static_cast<uint32_t>(magnitude);
        *out = negative ? static_cast<uint32_t>(0u - value) : value;
    }
    return true;
}

bool CopyTextBounded(const char* text, char* out, size_t size) {
    if (out == nullptr || size == 0) {
        return false;
    }
    if (text == nullptr) {
        text = "";
    }
    const size_t length = strnlen(text, size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
    return true;
}

bool ReadStringText(const char* text, char* out, size_t size, const char* defaultValue) {
    if (text == nullptr) {
        CopyTextBounded(defaultValue, out, size);
        return false;
    }
    return CopyTextBounded(text, out, size);
}

bool ReadStringText(const char* text, std::string* out, const char* defaultValue) {
    if (out == nullptr) {
        return false;
    }
    if (text == nullptr) {
        out->assign(defaultValue != nullptr ? defaultValue : "");
        return false;
    }
    out->assign(text);
    return true;
}

std::string FormatBoolText(bool value) { return value ? "true" : "false"; }

std::string FormatFloatText(float value) {
    // The largest float printed with six decimals takes 46 characters.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    return buffer;
}

std::string FormatIntText(int32_t value) { return std::to_string(value); }

std::string FormatUIntText(uint32_t value) { return std::to_string(value); }

}  // namespace zubo::utils
