/*
 * Defines the bit layout of the 64-bit pixel-format value and turns a format name into that value.
 * The parser strips the optional s_ and u_ prefixes, tries the rest as a whole compressed-format
 * name, and otherwise reads up to four channels from left to right. The printed names double as
 * the vocabulary for parsing, so a kind's position in the name list is its number in the value.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/zbimage/compressed_format_table.h"

namespace zubo::image {

inline constexpr unsigned kChannelKindCount = 20;

// Printed names of the channel kinds; kind 0 prints as the empty string.
inline constexpr std::string_view kChannelKindNames[kChannelKindCount + 1] = {
    "",  "X", "R", "G", "B", "A", "D",      "S",      "Sat", "I",    "H",
    "C", "M", "Y", "K", "P", "L", "ChromB", "ChromR", "E",   "INTZ",
};

inline constexpr uint64_t kPixelFormatCompressedBit = 1;
inline constexpr uint64_t kPixelFormatSrgbBit = 2;
inline constexpr uint64_t kPixelFormatIntegerBit = 4;
inline constexpr unsigned kPixelFormatIndexShift = 8;
inline constexpr unsigned kPixelFormatChannelShift = 8;
// Four 14-bit fields above the low 8 bits fill the value exactly: 8 + 4 * 14 = 64. Within a field,
// kind takes bits 0 to 5, width 6 to 11, signed 12 and float 13.
inline constexpr unsigned kPixelFormatChannelFieldBits = 14;
inline constexpr uint64_t kChannelKindMask = 0x3F;
inline constexpr unsigned kChannelWidthShift = 6;
inline constexpr uint64_t kChannelWidthMask = 0x3F;
inline constexpr uint64_t kChannelSignedBit = 0x1000;
inline constexpr uint64_t kChannelFloatBit = 0x2000;

namespace name_parser_detail {

constexpr bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The longest kind name at the front of the text, so "Sat" wins over "S" and "ChromB" over "C".
constexpr unsigned MatchChannelKind(std::string_view text, size_t* length) {
    unsigned best = 0;
    size_t bestLength = 0;
    for (unsigned kind = 1; kind <= kChannelKindCount; ++kind) {
        const std::string_view name = kChannelKindNames[kind];
        if (name.size() > bestLength && StartsWith(text, name)) {
            best = kind;
            bestLength = name.size();
        }
    }
    *length = bestLength;
    return best;
}

}  // namespace name_parser_detail

// The value whose printed name is the text, or 0 when no value prints so. Usable at compile time, which is
// how the predefined constants get their values from their names.
constexpr uint64_t ParsePixelFormatName(std::string_view text) {
    using namespace name_parser_detail;
    uint64_t value = 0;
    if (StartsWith(text, "s_")) {
        value |= kPixelFormatSrgbBit;
        text.remove_prefix(2);
    }
    // The prefix order is fixed: after u_ a leading s_ is no longer stripped, and no channel kind
    // starts with a lower-case s.
    if (StartsWith(text, "u_")) {
        value |= kPixelFormatIntegerBit;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return 0;
    }
    for (unsigned index = 1; index <= kCompressedFormatCount; ++index) {
        if (text == kCompressedFormats[index].name) {
            return value | kPixelFormatCompressedBit | (uint64_t{index} << kPixelFormatIndexShift);
        }
    }
    unsigned channel = 0;
    while (!text.empty()) {
        if (channel == 4) {
            return 0;
        }
        size_t length = 0;
        const unsigned kind = MatchChannelKind(text, &length);
        if (kind == 0) {
            return 0;
        }
        text.remove_prefix(length);
        uint64_t width = 0;
        size_t digits = 0;
        // The three-digit cap keeps a long run of digits from overflowing the width.
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 3) {
            width = width * 10 + static_cast<uint64_t>(text[digits] - '0');
            ++digits;
        }
        // Rejecting a leading zero keeps one spelling per width: R8 parses, R08 does not. R64
        // fails too, as 64 exceeds the six-bit limit of 63.
        if (digits == 0 || text[0] == '0' || width > kChannelWidthMask) {
            return 0;
        }
        text.remove_prefix(digits);
        uint64_t field = kind | (width << kChannelWidthShift);
        if (!text.empty() && text[0] == 's') {
            field |= kChannelSignedBit;
            text.remove_prefix(1);
        }
        if (!text.empty() && text[0] == 'f') {
            field |= kChannelFloatBit;
            text.remove_prefix(1);
        }
        // The first channel lands in the lowest field. A8 gives 5 | 8 << 6 = 0x205, shifted by 8
        // to 0x20500.
        value |= field << (kPixelFormatChannelShift + kPixelFormatChannelFieldBits * channel);
        ++channel;
    }
    return value;
}

}  // namespace zubo::image
