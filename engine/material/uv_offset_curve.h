#pragma once

#include <memory>
#include <string>

#include "engine/math3d/curve_loader.h"

namespace zubo::render {

// The curve of that name (the first one for an empty name) of a UV-animation keyframe file read
// through the resource file system; null when there is none. A file that cannot be opened is
// logged.
std::shared_ptr<curve::Vector4Curve> LoadUVOffsetCurve(const std::string& path, const std::string& name);

// The curve at the time in seconds: clamped to the first and last keys, between them eased by the
// arriving key's type or the Bézier over (value, leave, next arrive, next value). False without
// keys.
bool EvaluateUVOffsetCurve(const curve::Vector4Curve& curve, float seconds, curve::C_Vector4& out);

// Last key time less first; 0 with fewer than two keys.
float UVOffsetCurveDuration(const curve::Vector4Curve& curve);

}  // namespace zubo::render
