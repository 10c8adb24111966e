#include "engine/math3d/curve_loader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/math3d/easing.h"
#include "engine/utils/xml_nesting.h"

namespace zubo::curve {
namespace {

// Splits at every comma and reads each piece as a number (0 when it does not begin with one);
// pieces past the limit are ignored and entries the text does not reach stay as they are.
void ReadNumberList(const char* text, float* out, int limit) {
    if (text == nullptr) {
        return;
    }
    const char* piece = text;
    for (int i = 0; i < limit; ++i) {
        // A comma cannot belong to a number, so the conversion stops at the piece's end.
        out[i] = std::strtof(piece, nullptr);
        const char* comma = std::strchr(piece, ',');
        if (comma == nullptr) {
            return;
        }
        piece = comma + 1;
    }
}

int ReadDim(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < 1 || value > 4) {
        return 0;
    }
    return static_cast<int>(value);
}

CurveKey<C_Vector4> ReadKey(const TiXmlElement& element) {
    CurveKey<C_Vector4> key;
    const char* time = element.Attribute("time");
    key.time = time != nullptr ? std::strtof(time, nullptr) : 0.0f;

    float value[4] = {};
    ReadNumberList(element.Attribute("value"), value, 4);
    float lh[8] = {};
    ReadNumberList(element.Attribute("lh"), lh, 8);
    float rh[8] = {};
    ReadNumberList(element.Attribute("rh"), rh, 8);
    for (int i = 0; i < 4; ++i) {
        key.value[i] = value[i];
        // Handles are (x, y) pairs; only y is kept.
        key.tangentIn[i] = lh[2 * i + 1];
        key.tangentOut[i] = rh[2 * i + 1];
    }
    key.mode = static_cast<int32_t>(EasingModeFromName(element.Attribute("mode")));
    return key;
}

// NaN times sort last, so that the order stays a strict weak ordering.
bool KeyBefore(const CurveKey<C_Vector4>& a, const CurveKey<C_Vector4>& b) {
    const bool aNan = std::isnan(a.time);
    const bool bNan = std::isnan(b.time);
    if (aNan || bNan) {
        return !aNan && bNan;
    }
    return a.time < b.time;
}

}  // namespace

std::shared_ptr<Vector4Curve> LoadCurves(const void* data, uint32_t size, const char* curveName) {
    auto curve = std::make_shared<Vector4Curve>();
    curve->kind = 1;
    if (data == nullptr) {
        return nullptr;
    }
    // A copy with its own terminator: the file's bytes need not end with one.
    const char* bytes = static_cast<const char*>(data);
    const std::string text(bytes, std::find(bytes, bytes + size, '\0'));
    if (zubo::utils::FindXmlNestingExcess(text).found) {
        return nullptr;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error() || !LoadCurveFromDocument(document, curveName, *curve)) {
        return nullptr;
    }
    return curve;
}

bool LoadCurveFromDocument(const TiXmlDocument& document, const char* curveName, Vector4Curve& curve) {
    const TiXmlElement* curves = document.FirstChildElement("curves");
    if (curves == nullptr) {
        return false;
    }
    for (const TiXmlElement* element = curves->FirstChildElement("curve"); element != nullptr;
         element = element->NextSiblingElement("curve")) {
        if (curveName == nullptr) {
            return ParseCurveElement(*element, curve);
        }
        const char* name = element->Attribute("name");
        if (name != nullptr && std::strcmp(name, curveName) == 0) {
            return ParseCurveElement(*element, curve);
        }
    }
    return false;
}

bool ParseCurveElement(const TiXmlElement& element, Vector4Curve& curve) {
    const char* name = element.Attribute("name");
    const char* dim = element.Attribute("dim");
    if (name == nullptr || dim == nullptr || ReadDim(dim) == 0) {
        return false;
    }
    curve.name = name;
    for (const TiXmlElement* key = element.FirstChildElement("key"); key != nullptr;
         key = key->NextSiblingElement("key")) {
        curve.keys.push_back(ReadKey(*key));
    }
    std::stable_sort(curve.keys.begin(), curve.keys.end(), KeyBefore);
    return true;
}

}  // namespace zubo::curve
