/*
 * Turns typed values into attribute texts and back, with a kind number choosing the text form in
 * both directions. Formatting goes from a pointer through FormatValue, which handles the wide
 * kinds itself and passes the rest as a 32-bit word to FormatBasicValue. Parsing goes through
 * ParseValue, which splits lists at commas and writes the output after the whole text has been
 * accepted. The helpers keep no state between calls.
 */
#include "engine/material/serializer_values.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/render/i_serializer.h"
#include "engine/render/i_texture.h"

namespace zubo::render::serializer_values {
namespace {

// A field before a comma holds at most this many characters; longer ones are cut.
constexpr size_t kNumberFieldLength = 19;
// Fields of a three-float text may be longer than those of the other lists, so ParseValue picks
// this limit for that kind alone.
constexpr size_t kVector3FieldLength = 63;

// Six decimals are printed: 1.5 gives "1.500000" and 0.00005 gives "0.000000". The largest float
// needs 47 characters with its sign, so the buffer holds any finite value.
std::string FloatText(float value) {
    // Values this close to zero print as zero, so "-0.000010" never appears.
    const double shown = std::fabs(value) < 0.0001f ? 0.0 : static_cast<double>(value);
    char text[64];
    std::snprintf(text, sizeof(text), "%f", shown);
    return text;
}

// Commas go between values and not after the last, which is the form SplitFields takes apart
// again.
std::string FloatTexts(const float* values, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += FloatText(values[i]);
    }
    return text;
}

// Results longer than 127 characters are cut by snprintf.
std::string Printed(const char* format, auto... values) {
    char text[128];
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

// Splits into exactly count fields, each before a comma cut to fieldLength characters; the last
// field is the rest of the text. Nothing when the text has fewer fields.
std::optional<std::vector<std::string>> SplitFields(const char* text, size_t count, size_t fieldLength) {
    // For a count of 3, "1,2" gives nothing, while "1,2,3,4" gives "1", "2" and "3,4"; atof then
    // reads the last field as 3, so surplus values are ignored.
    std::vector<std::string> fields;
    std::string_view rest(text);
    for (size_t i = 0; i + 1 < count; ++i) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        // The cut shortens the stored field alone; the next field still starts behind the comma,
        // so a long number does not shift the ones after it.
        fields.emplace_back(rest.substr(0, std::min(comma, fieldLength)));
        rest.remove_prefix(comma + 1);
    }
    fields.emplace_back(rest);
    return fields;
}

// Nothing is written when fields are missing. A field that is present but holds no number counts
// as 0, as atof reports it.
bool ParseFloats(const char* text, size_t count, size_t fieldLength, float* out) {
    const auto fields = SplitFields(text, count, fieldLength);
    if (!fields) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(std::atof((*fields)[i].c_str()));
    }
    return true;
}

// Like sscanf's "%d" and "%u", whose results wrap to 32 bits, without their undefined overflow.
std::optional<uint32_t> ParseDecimal(const char* text, bool isSigned) {
    const char* start = text;
    while (*start == ' ' || (*start >= '\t' && *start <= '\r')) {
        ++start;
    }
    const char* digits = start + (*start == '-' || *start == '+' ? 1 : 0);
    // Without a digit strtoll would return 0, which could not be told from a real "0", so such a
    // text is turned away first.
    if (*digits < '0' || *digits > '9') {
        return std::nullopt;
    }
    char* end = nullptr;
    if (isSigned) {
        // Parsing in 64 bits and keeping the low 32 gives the wrap: a signed "4294967295" becomes
        // 0xFFFFFFFF, which is -1 as an int.
        return static_cast<uint32_t>(static_cast<uint64_t>(std::strtoll(start, &end, 10)));
    }
    return static_cast<uint32_t>(std::strtoull(start, &end, 10));
}

void CopyText(const char* text, void* out) {
    auto* chars = static_cast<char*>(out);
    // At most 1023 characters are copied, which leaves room for the terminator. Bytes behind the
    // terminator keep their old content.
    const size_t length = std::min(std::strlen(text), kAttributeTextSize - 1);
    std::memcpy(chars, text, length);
    chars[length] = '\0';
}

// All four fields are parsed before the output is touched, so one bad field keeps the old colour.
// "255,128,64,32" stores the bytes 32, 64, 128, 255 in address order. A number outside 0 to 255
// keeps its low eight bits: 256 becomes 0.
void ParseColor(const char* text, void* out) {
    const auto fields = SplitFields(text, 4, kNumberFieldLength);
    if (!fields) {
        return;
    }
    uint8_t bytes[4];
    for (size_t i = 0; i < 4; ++i) {
        const auto value = ParseDecimal((*fields)[i].c_str(), true);
        if (!value) {
            return;
        }
        // The first field is the highest-addressed byte.
        bytes[3 - i] = static_cast<uint8_t>(*value);
    }
    std::memcpy(out, bytes, sizeof(bytes));
}

// Reads the bytes from the highest address down, the reverse of how ParseColor stores them, so a
// colour survives the round trip.
std::string ColorText(const void* value) {
    const auto* bytes = static_cast<const uint8_t*>(value);
    return Printed("%d,%d,%d,%d", bytes[3], bytes[2], bytes[1], bytes[0]);
}

}  // namespace

std::optional<std::string> FormatBasicValue(int32_t kind, uint32_t word) {
    switch (kind) {
        case kValueBool:
            return std::string(word != 0 ? "True" : "False");
        case kValueInt:
            return Printed("%d", static_cast<int32_t>(word));
        case kValueUInt:
            return Printed("%u", word);
        case kValueColor:
            return ColorText(&word);
        case kValueFloat: {
            float value;
            // The word carries the float's bits; copying them avoids a numeric conversion and an
            // aliasing cast.
            std::memcpy(&value, &word, sizeof(value));
            return FloatText(value);
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> FormatValue(int32_t kind, const void* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto* floats = static_cast<const float*>(value);
    switch (kind) {
        case kValueFloat3:
            return FloatTexts(floats, 3);
        case kValueFloat4:
            // These four skip FloatText, so a tiny component keeps its own six decimals instead of
            // being shown as zero.
            return Printed("%f,%f,%f,%f", floats[0], floats[1], floats[2], floats[3]);
        case kValueMatrix:
            return FloatTexts(floats, 16);
        case kValueFloat2:
            return FloatTexts(floats, 2);
        case kValueNamedObject: {
            // The value is the address of a texture pointer, not the texture. A null texture or a
            // null name gives an empty text, which still counts as a result.
            ITexture* object = *static_cast<ITexture* const*>(value);
            const char* name = object != nullptr ? object->GetName() : nullptr;
            return std::string(name != nullptr ? name : "");
        }
        case kValueText: {
            const auto* text = static_cast<const char*>(value);
            return std::string(text, std::min(std::strlen(text), kAttributeTextSize - 1));
        }
        default: {
            // Four bytes are read before the kind is known to be a basic one, so the pointer must
            // lead to at least that many even for an unknown kind.
            uint32_t word;
            std::memcpy(&word, value, sizeof(word));
            return FormatBasicValue(kind, word);
        }
    }
}

void ParseValue(int32_t kind, const char* text, void* out) {
    if (text == nullptr || out == nullptr) {
        return;
    }
    auto* floats = static_cast<float*>(out);
    switch (kind) {
        case kValueBool:
            // Letter case is ignored, but no other spelling is taken: "1" or "yes" leaves the
            // output as it was. The result is a 32-bit 1 or 0, not a one-byte bool.
            if (strcasecmp(text, "true") == 0 || strcasecmp(text, "false") == 0) {
                const int32_t value = strcasecmp(text, "true") == 0 ? 1 : 0;
                std::memcpy(out, &value, sizeof(value));
            }
            return;
        case kValueInt:
        case kValueUInt:
            if (const auto value = ParseDecimal(text, kind == kValueInt)) {
                std::memcpy(out, &*value, sizeof(*value));
            }
            return;
        case kValueColor:
            ParseColor(text, out);
            return;
        case kValueFloat:
            *floats = static_cast<float>(std::atof(text));
            return;
        case kValueFloat3:
        case kValueFloat4:
        case kValueMatrix:
        case kValueFloat2: {
            const size_t count = kind == kValueFloat3 ? 3 : kind == kValueFloat4 ? 4 : kind == kValueMatrix ? 16 : 2;
            // Sized for the matrix, the largest list; the smaller kinds fill and copy just their
            // first elements.
            float values[16];
            if (ParseFloats(text, count, kind == kValueFloat3 ? kVector3FieldLength : kNumberFieldLength, values)) {
                std::memcpy(out, values, count * sizeof(float));
            }
            return;
        }
        // Not the mirror of FormatValue for a named object: formatting reads a texture pointer,
        // while parsing writes the name's characters, so the output must be a text buffer here.
        case kValueNamedObject:
        case kValueText:
            CopyText(text, out);
            return;
        default:
            return;
    }
}

}  // namespace zubo::render::serializer_values
