#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/fonts/font.h"

namespace mirel2d {

class Texture2D;

// One image cut into a grid of equal cells holding consecutive characters, row by row from the
// top left. The font does not retain its texture: the texture cache and the atlas hold it.
class FontCharMap : public Font {
public:
    // A property list with "textureFilename" (beside the list), "itemWidth", "itemHeight" and
    // "firstChar"; null when the image cannot be loaded or a cell is empty.
    static FontCharMap* create(const std::string& plistFile);
    static FontCharMap* create(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight, int32_t startChar);
    static FontCharMap* create(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar);

    FontAtlas* createFontAtlas() override;
    // No kerning: count zeros.
    int32_t* getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t* count) const override;

private:
    FontCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar);

    Texture2D* texture;
    int32_t mapStartChar;
    int32_t itemWidth;
    int32_t itemHeight;
};

}  // namespace mirel2d
