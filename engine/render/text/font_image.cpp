/*
 * Places a glyph cell on screen and passes it to the text drawer's batch; the drawn size comes
 * from the caller, not from the cell.
 */
#include "engine/render/text/font_image.h"

#include "engine/render/text/font_mgr.h"

namespace zubo::render {

void FontImage::Draw(const float* position, const float* size, const float* scale, uint32_t color, float depth) {
    // Position 100, offset 2 and scale 1.5 give a left of 103.
    const float left = position[0] + offset[0] * scale[0];
    const float top = position[1] + offset[1];
    const std::array<float, 4> destination = {left, top, left + size[0], top + size[1]};
    FontMgr::Instance().AddGlyph(atlas, rect, destination, color, depth);
}

void FontImage::GetRect(int32_t* out) {
    for (size_t i = 0; i < rect.size(); ++i) {
        out[i] = rect[i];
    }
}

void FontImage::GetOffset(float* out) {
    out[0] = offset[0];
    out[1] = offset[1];
}

}  // namespace zubo::render
