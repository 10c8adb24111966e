#include "engine/mirel2d/mirel/base/string_utils.h"

#include <cstdint>

namespace mirel2d::StringUtils {
namespace {

constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateEnd = 0xE000;
constexpr char32_t kFirstSupplementary = 0x10000;

// The length of the well-formed sequence at position, 0 when it is ill formed or cut short; the
// byte ranges are the Unicode standard's table of well-formed UTF-8.
size_t decodeUtf8(const std::string& text, size_t position, char32_t* code) {
    const auto byte = [&](size_t index) { return static_cast<uint8_t>(text[index]); };
    const uint8_t lead = byte(position);
    size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        *code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        *code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        *code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - position < length) {
        return 0;
    }
    for (size_t index = 1; index < length; ++index) {
        const uint8_t next = byte(position + index);
        if (next < (index == 1 ? low : 0x80) || next > (index == 1 ? high : 0xBF)) {
            return 0;
        }
        *code = (*code << 6) | (next & 0x3F);
    }
    return length;
}

}  // namespace

bool UTF8ToUTF16(const std::string& utf8, std::u16string& utf16) {
    // No sequence gives more units than it has bytes.
    std::u16string converted(utf8.size(), u'\0');
    char16_t* out = converted.data();
    for (size_t position = 0; position < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[position]);
        if (lead < 0x80) {
            *out++ = lead;
            ++position;
            continue;
        }
        char32_t code = 0;
        const size_t length = decodeUtf8(utf8, position, &code);
        if (length == 0) {
            return false;
        }
        position += length;
        if (code >= kFirstSupplementary) {
            code -= kFirstSupplementary;
            *out++ = static_cast<char16_t>(kHighSurrogateFirst + (code >> 10));
            *out++ = static_cast<char16_t>(kLowSurrogateFirst + (code & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(code);
        }
    }
    converted.resize(static_cast<size_t>(out - converted.data()));
    // The text ends at its first zero, as a zero-terminated buffer would.
    utf16.assign(converted.c_str());
    return true;
}

bool UTF16ToUTF8(const std::u16string& utf16, std::string& utf8) {
    std::string converted;
    converted.reserve(utf16.size() * 3);
    for (size_t index = 0; index < utf16.size(); ++index) {
        char32_t code = utf16[index];
        if (code >= kHighSurrogateFirst && code < kSurrogateEnd) {
            if (code >= kLowSurrogateFirst || index + 1 == utf16.size()) {
                return false;
            }
            const char32_t low = utf16[index + 1];
            if (low < kLowSurrogateFirst || low >= kSurrogateEnd) {
                return false;
            }
            code = kFirstSupplementary + ((code - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
            ++index;
        }
        char bytes[4];
        converted.append(bytes, utils::encodeUtf8(code, bytes));
    }
    utf8 = std::move(converted);
    return true;
}

int getCharacterCountInUTF8String(const std::string& utf8) {
    int count = 0;
    for (size_t position = 0; position < utf8.size(); ++count) {
        char32_t code = 0;
        const size_t length = decodeUtf8(utf8, position, &code);
        if (length == 0) {
            break;
        }
        position += length;
    }
    return count;
}

void trimUTF16Vector(std::vector<char16_t>& text) { text.resize(trimmedUTF16Length(text)); }

int getIndexOfLastNotChar16(const std::vector<char16_t>& text, char16_t c) {
    return static_cast<int>(lastIndexNotChar16(text, c));
}

}  // namespace mirel2d::StringUtils
