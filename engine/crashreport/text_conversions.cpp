#include "engine/crashreport/text_conversions.h"

#include <cstdint>
#include <cstring>

namespace zubo::crashreport {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at bytes[0..], and how many bytes it took; an invalid sequence takes one byte.
char32_t DecodeUtf8(const unsigned char* bytes, size_t available, size_t& used) {
    const unsigned char lead = bytes[0];
    used = 1;
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    if (available < length) {
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return kReplacement;
        }
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacement;
    }
    used = length;
    return value;
}

}  // namespace

std::string ansiToUtf8(const std::string& text) { return text; }

std::string utf8ToAnsi(const std::string& text) { return text; }

size_t utf8WideLength(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t length = std::strlen(text);
    size_t units = 0;
    size_t at = 0;
    while (at < length) {
        size_t used = 0;
        units += DecodeUtf8(bytes + at, length - at, used) >= 0x10000 ? 2 : 1;
        at += used;
    }
    return units;
}

}  // namespace zubo::crashreport
