#pragma once

#include <cstdint>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::math3d {
class Curve;
class ColorCurve;
class BoolCurve;
}  // namespace zubo::math3d

namespace zubo::world {

// Reads one curve element: "ChangeType" (and "Interpolator" for float curves), then one key per
// child element, whatever its name, from its "Time" and "Value". A null node leaves the curve alone.
void ReadFloatCurve(utils::IXmlDoc* node, math3d::Curve& curve);
void ReadColorCurve(utils::IXmlDoc* node, math3d::ColorCurve& curve);
void ReadBoolCurve(utils::IXmlDoc* node, math3d::BoolCurve& curve);

// "a,r,g,b" as 0xAARRGGBB, each part a decimal number shorter than 20 characters, held to 0..255;
// false (and out untouched) when the text has fewer than four parts.
bool ParseColorText(const char* text, uint32_t& out);

}  // namespace zubo::world
