#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::math3d {
class Curve;
class ColorCurve;
class BoolCurve;
}  // namespace zubo::math3d

// The value readers the effect descriptions share: three-float attributes in either document form and
// key curves held by named child elements.
namespace zubo::world {

// "x,y,z", or a binary float array of three; anything else leaves the value as it was.
void ReadVector3(utils::IXmlDoc& node, const char* name, Vector3& value);

// The curve of the child element of that name; false (curve untouched) when there is none.
bool ReadFloatCurveElement(utils::IXmlDoc& node, const char* element, math3d::Curve& curve);
bool ReadColorCurveElement(utils::IXmlDoc& node, const char* element, math3d::ColorCurve& curve);
bool ReadBoolCurveElement(utils::IXmlDoc& node, const char* element, math3d::BoolCurve& curve);

// The curve element, or else the attribute (with its default) as the single key (0, value).
void ReadFloatCurveOrAttribute(utils::IXmlDoc& node, const char* element, const char* attribute, float defaultValue,
                               math3d::Curve& curve);

}  // namespace zubo::world
