#pragma once

#include <cstdint>
#include <memory>

#include "engine/math3d/curve_types.h"

class TiXmlDocument;
class TiXmlElement;

namespace zubo::curve {

using Vector4Curve = InterpCurve<C_Vector4>;

// Parses a curve file and loads the curve of that name (the first curve when the name is null).
// Null on any failure; the caller decides what to log. The text may or may not end with a 0 byte:
// it is read up to size bytes or the first 0 byte.
std::shared_ptr<Vector4Curve> LoadCurves(const void* data, uint32_t size, const char* curveName);

// Finds the first "curves" element and parses the first "curve" child named curveName (or the
// first "curve" when curveName is null); later curves are not looked at, even when that one fails.
bool LoadCurveFromDocument(const TiXmlDocument& document, const char* curveName, Vector4Curve& curve);

// Reads name, dim (1 to 4) and the keys, which it sorts by time. Keys read before a failure stay.
// A key without one of its attributes reads it as empty text: time 0, channels 0, no easing.
bool ParseCurveElement(const TiXmlElement& element, Vector4Curve& curve);

}  // namespace zubo::curve
