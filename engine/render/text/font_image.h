#pragma once

#include <array>
#include <cstdint>

#include "engine/render/i_font.h"

namespace zubo::render {

// A packed cell of a glyph atlas; drawing queues it with the text drawer.
class FontImage final : public IFontImage {
public:
    FontImage(ITexture* atlas, const std::array<int32_t, 4>& rect, const std::array<float, 2>& offset)
        : atlas(atlas), rect(rect), offset(offset) {}

    // The destination's left is offset by the offset times the scale, its top by the unscaled offset:
    // the font compensates.
    void Draw(const float* position, const float* size, const float* scale, uint32_t color, float depth) override;
    void GetRect(int32_t* out) override;
    void GetOffset(float* out) override;

    ITexture* GetAtlas() const { return atlas; }
    const std::array<int32_t, 4>& Rect() const { return rect; }
    const std::array<float, 2>& Offset() const { return offset; }
    int32_t Width() const { return rect[2] - rect[0]; }
    int32_t Height() const { return rect[3] - rect[1]; }

private:
    ITexture* atlas;
    std::array<int32_t, 4> rect;
    std::array<float, 2> offset;
};

}  // namespace zubo::render
