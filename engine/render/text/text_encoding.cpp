#include "engine/render/text/text_encoding.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/utils/encoding_converter.h"

namespace zubo::render {
namespace {

using foundation::Encoding;

size_t UnitBytes(int32_t encoding) {
    switch (encoding) {
        case foundation::kEncodingUtf16Le:
        case foundation::kEncodingUcs2Le:
            return 2;
        case foundation::kEncodingUtf32Le:
        case foundation::kEncodingUcs4Le:
            return 4;
        default:
            return 1;
    }
}

bool IsDoubleByteEncoding(int32_t encoding) {
    return encoding == foundation::kEncodingEucCn || encoding == foundation::kEncodingGbk ||
           encoding == foundation::kEncodingCp936;
}

uint16_t UnitAt(std::string_view text, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(text[at]) | static_cast<uint8_t>(text[at + 1]) << 8);
}

}  // namespace

size_t TextByteLength(const char* text, int32_t encoding) {
    if (text == nullptr) {
        return 0;
    }
    const size_t unit = UnitBytes(encoding);
    if (unit == 1) {
        return std::strlen(text);
    }
    size_t length = 0;
    while (std::any_of(text + length, text + length + unit, [](char byte) { return byte != 0; })) {
        length += unit;
    }
    return length;
}

std::string_view TextBytes(const char* text, int32_t encoding) {
    return text != nullptr ? std::string_view(text, TextByteLength(text, encoding)) : std::string_view();
}

std::u16string ToCodeUnits(std::string_view text, int32_t encoding) {
    std::u16string units;
    if (encoding == kFontEncoding) {
        units.resize(text.size() / 2);
        for (size_t i = 0; i < units.size(); ++i) {
            units[i] = UnitAt(text, i * 2);
        }
        return units;
    }
    std::shared_ptr<foundation::EncodingConverter> converter =
        foundation::EncodingConverter::Create(encoding, kFontEncoding);
    if (converter == nullptr || text.empty()) {
        return units;
    }
    // Every source byte gives at most one code unit.
    std::vector<char> output(text.size() * 2 + 2);
    foundation::ConversionResult result{};
    size_t written = converter->Convert(text.data(), text.size(), output.data(), output.size(), result);
    if (written == 0 && result.outputEnd != nullptr) {
        written = static_cast<size_t>(result.outputEnd - output.data());
    }
    std::string_view converted(output.data(), written);
    units.resize(written / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = UnitAt(converted, i * 2);
    }
    return units;
}

size_t CutAtCharacter(std::string_view text, size_t limit, int32_t encoding) {
    if (text.size() <= limit) {
        return text.size();
    }
    const size_t unit = UnitBytes(encoding);
    size_t cut = limit - limit % unit;
    if (encoding == foundation::kEncodingUtf8) {
        while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
    } else if (encoding == foundation::kEncodingUtf16Le && cut >= 2) {
        // A high surrogate keeps its low half.
        if ((UnitAt(text, cut - 2) & 0xFC00) == 0xD800) {
            cut -= 2;
        }
    } else if (IsDoubleByteEncoding(encoding)) {
        size_t at = 0;
        while (at < cut) {
            const size_t width = static_cast<uint8_t>(text[at]) >= 0x81 ? 2 : 1;
            if (at + width > cut) {
                break;
            }
            at += width;
        }
        cut = at;
    }
    return cut;
}

}  // namespace zubo::render
