/*
 * Turns comma-separated number texts into vectors, matrices, integer triples and packed colours,
 * prints them back, and does both for XML attributes. The attribute readers put the default in the
 * output first and let a parser write over it, so a text that fails to parse needs no handling of
 * its own. That holds only while a parser leaves its output alone on failure, which is why the
 * integer parser collects its parts in a local array. Float parsing itself is left to math3d, with
 * a length limit for the parts.
 */
#include "engine/world/space/scene_values.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/math3d/math_text.h"
#include "engine/utils/i_xml_doc.h"

namespace zubo::world {
namespace {

// Work-buffer sizes of the parts: a part must be shorter.
constexpr size_t kValueNumberPart = 20;
constexpr size_t kValueTriplePart = 64;
// Attribute texts longer than this hold no value of these kinds.
constexpr size_t kValueTextLimit = 1024;

// ParseCommaFloats bounds every part but the last; the forms whose every part is bounded check it too.
bool ValueParseBoundedFloats(const char* text, float* out, int count, size_t limit) {
    if (text == nullptr) {
        return false;
    }
    // The limit itself is already too long: with 20, a last part of 19 characters passes and one
    // of 20 fails. A text without a comma goes on to the parser unmeasured.
    const char* last = std::strrchr(text, ',');
    if (last != nullptr && std::strlen(last + 1) >= limit) {
        return false;
    }
    return math3d::ParseCommaFloats(text, out, count, limit);
}

// "%d" without its undefined overflow: no number, or one beyond 32 bits, fails.
bool ValueReadIntPart(std::string_view part, bool needDigits, int32_t* out) {
    const std::string piece(part);
    const char* start = piece.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail below.
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    // An unmoved end means no number was found. Characters behind a number are not looked at, so
    // "12px" reads as 12.
    if (end == start) {
        if (needDigits) {
            return false;
        }
        *out = 0;  // atoi's reading of a text without a number
        return true;
    }
    // ERANGE catches what does not fit a long long; the comparisons catch what fits there but not
    // in 32 bits, such as 3000000000.
    if (errno == ERANGE || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *out = static_cast<int32_t>(value);
    return true;
}

// Cuts the text at its commas into N parts. The last part is all that remains and has no length
// check, so "1,2,3,4" read as three gives 1, 2, 3: the number stops at the comma.
template <size_t N>
bool ValueParseInts(const char* text, int32_t (&out)[N], size_t limit, bool needDigits) {
    if (text == nullptr) {
        return false;
    }
    std::string_view rest(text);
    int32_t values[N];
    for (size_t i = 0; i < N; ++i) {
        const size_t comma = i + 1 < N ? rest.find(',') : rest.size();
        if (comma == std::string_view::npos || (i + 1 < N && comma >= limit)) {
            return false;
        }
        if (!ValueReadIntPart(rest.substr(0, comma), needDigits, &values[i])) {
            return false;
        }
        rest.remove_prefix(i + 1 < N ? comma + 1 : comma);
    }
    // Reached only when all N parts were read, so a failure in the third part does not leave the
    // first two in the output.
    std::memcpy(out, values, sizeof(values));
    return true;
}

// The part buffer holds the longest "%f" of a finite float: a sign, 39 digits, the point and 6
// decimals make 47 characters. The values 1 and 0.5 with "%.3f" give "1.000,0.500".
std::string ValuePrinted(const char* format, const float* values, int count) {
    std::string text;
    char part[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(part, sizeof(part), format, static_cast<double>(values[i]));
        if (i > 0) {
            text += ',';
        }
        text += part;
    }
    return text;
}

// Count must not exceed 16, the size of the local array for the binary form. That array also keeps
// a float array of the wrong length from touching the default already in the output.
void ValueReadFloats(utils::IXmlDoc& doc, const char* path, const char* name, float* out, const float* def,
                     uint32_t count, bool (*parse)(float*, const char*)) {
    std::memcpy(out, def, count * sizeof(float));
    if (doc.IsBinary()) {
        float values[16];
        uint32_t found = 0;
        if (doc.GetAttrFloatArray(path, name, values, count, &found) && found == count) {
            std::memcpy(out, values, count * sizeof(float));
        }
        return;
    }
    std::string text;
    doc.GetAttrString(path, name, &text, "");
    if (!text.empty() && text.size() < kValueTextLimit) {
        // The result can be ignored because a failed parse leaves the default standing.
        parse(out, text.c_str());
    }
}

}  // namespace

bool ParseVector2(float out[2], const char* text) { return math3d::ParseCommaFloats(text, out, 2, kValueNumberPart); }
bool ParseVector3(float out[3], const char* text) { return math3d::ParseCommaFloats(text, out, 3, kValueTriplePart); }
bool ParseVector4(float out[4], const char* text) { return ValueParseBoundedFloats(text, out, 4, kValueNumberPart); }
bool ParseMatrix3(float out[9], const char* text) { return ValueParseBoundedFloats(text, out, 9, kValueNumberPart); }
bool ParseMatrix(float out[16], const char* text) { return math3d::ParseCommaFloats(text, out, 16, kValueNumberPart); }

bool ParseInt3(int32_t out[3], const char* text) {
    int32_t values[3];
    // Each part needs a number here: "1,,3" fails, while the same gap in a colour counts as 0.
    if (!ValueParseInts(text, values, kValueTriplePart, true)) {
        return false;
    }
    std::memcpy(out, values, sizeof(values));
    return true;
}

bool ParseColor(uint32_t* out, const char* text) {
    int32_t parts[4];
    if (!ValueParseInts(text, parts, kValueNumberPart, false)) {
        return false;
    }
    uint32_t argb = 0;
    for (int32_t part : parts) {
        // Only the low byte of a part counts, so 300 becomes 44 and -1 becomes 255. "255,128,0,64"
        // builds up as 0xFF, 0xFF80, 0xFF8000, 0xFF800040.
        argb = (argb << 8) | (static_cast<uint32_t>(part) & 0xFF);
    }
    *out = argb;
    return true;
}

std::string FormatVector2(const float value[2]) { return math3d::FloatsToString(value, 2); }
std::string FormatVector3(const float value[3]) { return math3d::FloatsToString(value, 3); }
std::string FormatVector4(const float value[4]) { return ValuePrinted("%f", value, 4); }
// Three decimals are kept, so an element of 0.0004 is written as 0.000 and reads back as 0.
std::string FormatMatrix3(const float value[9]) { return ValuePrinted("%.3f", value, 9); }
std::string FormatMatrix(const float value[16]) { return math3d::FloatsToString(value, 16); }

// The reverse of ParseColor: 0x80FF0010 gives "128,255,0,16".
std::string FormatColor(uint32_t argb) {
    char text[48];
    std::snprintf(text, sizeof(text), "%d,%d,%d,%d", static_cast<int>(argb >> 24),
                  static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                  static_cast<int>(argb & 0xFF));
    return text;
}

void XmlReadVector3(utils::IXmlDoc& doc, const char* path, const char* name, float out[3], const float def[3]) {
    ValueReadFloats(doc, path, name, out, def, 3, ParseVector3);
}

void XmlReadVector4(utils::IXmlDoc& doc, const char* path, const char* name, float out[4], const float def[4]) {
    ValueReadFloats(doc, path, name, out, def, 4, ParseVector4);
}

void XmlReadMatrix3(utils::IXmlDoc& doc, const char* path, const char* name, float out[9], const float def[9]) {
    ValueReadFloats(doc, path, name, out, def, 9, ParseMatrix3);
}

void XmlReadMatrix(utils::IXmlDoc& doc, const char* path, const char* name, float out[16], const float def[16]) {
    ValueReadFloats(doc, path, name, out, def, 16, ParseMatrix);
}

void XmlReadColor(utils::IXmlDoc& doc, const char* path, const char* name, uint32_t* out, uint32_t def) {
    *out = def;
    std::string text;
    doc.GetAttrString(path, name, &text, "");
    if (!text.empty() && text.size() < kValueTextLimit) {
        ParseColor(out, text.c_str());
    }
}

bool XmlWriteColor(utils::IXmlDoc& doc, const char* path, const char* name, uint32_t argb) {
    return doc.SetAttrString(path, name, FormatColor(argb).c_str());
}

bool XmlWriteVector3(utils::IXmlDoc& doc, const char* path, const char* name, const float value[3]) {
    return doc.SetAttrString(path, name, FormatVector3(value).c_str());
}

bool XmlWriteVector4(utils::IXmlDoc& doc, const char* path, const char* name, const float value[4]) {
    return doc.SetAttrString(path, name, FormatVector4(value).c_str());
}

bool XmlWriteMatrix3(utils::IXmlDoc& doc, const char* path, const char* name, const float value[9]) {
    return doc.SetAttrString(path, name, FormatMatrix3(value).c_str());
}

bool XmlWriteMatrix(utils::IXmlDoc& doc, const char* path, const char* name, const float value[16]) {
    return doc.SetAttrString(path, name, FormatMatrix(value).c_str());
}

// The angle is the full vertical one in radians; aspect must not be 0 and the planes must differ.
// Since m[11] is 1, the divisor w is the view depth z. With planes 1 and 3, m[10] is 2 and m[14]
// is -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3 = 1.
std::array<float, 16> MakePerspective(float fovY, float aspect, float nearZ, float farZ) {
    std::array<float, 16> m{};
    m[5] = 1.0f / std::tan(fovY * 0.5f);
    m[0] = m[5] / aspect;
    m[10] = (nearZ + farZ) / (farZ - nearZ);
    m[11] = 1.0f;
    m[14] = -2.0f * nearZ * farZ / (farZ - nearZ);
    return m;
}

}  // namespace zubo::world
