#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/fonts/font.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

class BMFontConfiguration;

// A bitmap font: the description's letters, all fixed in its one image, shifted by an offset.
class FontFNT : public Font {
public:
    // Null when the description cannot be read or its image cannot be loaded. The offset is in
    // pixels of the image.
    static FontFNT* create(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    ~FontFNT() override;

    FontAtlas* createFontAtlas() override;
    // Element i holds the kerning of the pair (i, i + 1); the last is 0.
    int32_t* getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t* count) const override;
    int32_t getHorizontalKerningForChars(char16_t first, char16_t second) const;
    const Vec2& getImageOffset() const { return imageOffset; }

private:
    FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset);

    BMFontConfiguration* configuration;
    Vec2 imageOffset;
};

}  // namespace mirel2d
