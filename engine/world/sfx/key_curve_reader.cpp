/*
 * Fills float, colour and bool curves from XML elements. Each of the three readers hands ReadKeys
 * a lambda that fetches one child's value, and ReadKeys does the rest: cycle mode, gathering,
 * sorting, adding. Keys go in on top of those the curve already holds, since nothing here clears
 * it.
 */
#include "engine/world/sfx/key_curve_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/math3d/math_text.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {
namespace {

constexpr size_t kColorPieceLimit = 20;

template <typename Curve, typename ReadValue>
void ReadKeys(utils::IXmlDoc* node, Curve& curve, ReadValue readValue) {
    node->GetAttrUInt("", "ChangeType", &curve.cycleMode, 0);
    const int count = node->GetChildCount("");
    using Value = decltype(readValue(0));
    std::vector<std::pair<float, Value>> keys;
    // A negative count is raised to 0 first; cast straight to size_t it would ask for an enormous
    // reservation.
    keys.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        float time = 0.0f;
        node->GetChildAttrFloat("", i, "Time", &time, 0.0f);
        keys.emplace_back(time, readValue(i));
    }
    // Keys written in falling time would each be inserted at the front: added in rising time they are
    // appended. Stable, so that of keys at one time the last written still wins.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        // NaN times sort behind all numbers. With the plain comparison alone a NaN would seem
        // equal to every time, which breaks the ordering stable_sort requires.
        return a.first < b.first || (!std::isnan(a.first) && std::isnan(b.first));
    });
    for (const auto& [time, value] : keys)
        curve.AddKey(time, value);
}

}  // namespace

void ReadFloatCurve(utils::IXmlDoc* node, math3d::Curve& curve) {
    if (node == nullptr)
        return;
    node->GetAttrUInt("", "Interpolator", &curve.interpolator, 0);
    ReadKeys(node, curve, [node](int i) {
        float value = 1.0f;
        node->GetChildAttrFloat("", i, "Value", &value, 1.0f);
        return value;
    });
}

void ReadColorCurve(utils::IXmlDoc* node, math3d::ColorCurve& curve) {
    if (node == nullptr)
        return;
    ReadKeys(node, curve, [node](int i) {
        std::string text;
        node->GetChildAttrString("", i, "Value", &text, "255,255,255,255");
        // White is the fallback twice over: as the default text for an absent Value, and here
        // because ParseColorText leaves the colour alone when it fails.
        uint32_t color = 0xFFFFFFFFu;
        ParseColorText(text.c_str(), color);
        return color;
    });
}

void ReadBoolCurve(utils::IXmlDoc* node, math3d::BoolCurve& curve) {
    if (node == nullptr)
        return;
    ReadKeys(node, curve, [node](int i) {
        bool value = false;
        node->GetChildAttrBool("", i, "Value", &value, false);
        return static_cast<uint8_t>(value ? 1 : 0);
    });
}

bool ParseColorText(const char* text, uint32_t& out) {
    float parts[4];
    if (text == nullptr || !math3d::ParseCommaFloats(text, parts, 4, kColorPieceLimit))
        return false;
    uint32_t color = 0;
    for (float part : parts) {
        // Written this way a NaN part reads as 0.
        const float held = part >= 0.0f ? (part <= 255.0f ? part : 255.0f) : 0.0f;
        // Each part pushes the earlier ones up a byte, so "255,128,0,64" becomes 0xFF800040. The
        // cast drops fractions: 127.9 gives 127.
        color = (color << 8) | static_cast<uint32_t>(held);
    }
    out = color;
    return true;
}

}  // namespace zubo::world
