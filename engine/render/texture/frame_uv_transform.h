#pragma once

#include "engine/math3d/matrix4.h"
#include "engine/math3d/rect.h"

namespace zubo::render {

// The texture-coordinate transform onto a normalised rectangle: scale by its size, offset by its top left (the
// third row carries the offset of two-component coordinates).
inline void MakeFrameUVTransform(const math3d::_Rect<float>& rect, math3d::_Matrix4<float>* out) {
    out->SetIdentity();
    out->m[0][0] = rect.Width();
    out->m[1][1] = rect.Height();
    out->m[2][0] = rect.left;
    out->m[2][1] = rect.top;
}

}  // namespace zubo::render
