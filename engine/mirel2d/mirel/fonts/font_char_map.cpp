/*
 * Builds a font from an image by arithmetic alone: a cell's character and position follow from its
 * row and column. The create overloads form a chain from property list to image name to texture,
 * and the last one checks the cell size that the divisions in createFontAtlas rely on.
 */
#include "engine/mirel2d/mirel/fonts/font_char_map.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_image.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
FontCharMap::FontCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar)
    : texture(texture), mapStartChar(startChar), itemWidth(itemWidth), itemHeight(itemHeight) {}

FontCharMap* FontCharMap::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    // "fonts/a.plist" gives "fonts/". Without a slash rfind returns npos, which wraps to 0 when 1
    // is added, so the folder is empty.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    ValueMap dictionary = files->getValueMapFromFile(path);
    const float scale = currentDirectorFacts().contentScaleFactor;
    // Sizes in the list are divided by the content scale and cut to whole numbers: 15 at a scale
    // of 2 becomes 7. A missing key gives 0, which the texture overload refuses.
    const auto item = [&](const char* key) {
        auto found = dictionary.find(key);
        return found != dictionary.end() ? static_cast<int32_t>(found->second.asFloat() / scale) : 0;
    };
    auto texture = dictionary.find("textureFilename");
    auto first = dictionary.find("firstChar");
    if (texture == dictionary.end() || first == dictionary.end()) {
        return nullptr;
    }
    return create(folder + texture->second.asString(), item("itemWidth"), item("itemHeight"), first->second.asInt());
}

FontCharMap* FontCharMap::create(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight,
                                 int32_t startChar) {
    Texture2D* texture = loadFontImage(imageFile);
    return texture != nullptr ? create(texture, itemWidth, itemHeight, startChar) : nullptr;
}

FontCharMap* FontCharMap::create(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar) {
    // A cell of no size after the content scale would divide the image by zero.
    if (texture == nullptr || itemWidth <= 0 || itemHeight <= 0) {
        logWithLevel(0, "FontCharMap: cells of %d x %d cannot cut a texture", itemWidth, itemHeight);
        return nullptr;
    }
    auto* font = new FontCharMap(texture, itemWidth, itemHeight, startChar);
    font->autorelease();
    return font;
}

FontAtlas* FontCharMap::createFontAtlas() {
    auto* atlas = new FontAtlas(this);
    // Whole cells only: an image 130 wide with cells of 16 gives 8 columns and the rest is
    // ignored. An image smaller than a cell yields no letters.
    const int32_t rows = texture->getPixelsHigh() / itemHeight;
    const int32_t columns = texture->getPixelsWide() / itemWidth;
    atlas->setLineHeight(static_cast<float>(itemHeight));
    FontLetterDefinition definition;
    definition.width = static_cast<float>(itemWidth);
    definition.height = static_cast<float>(itemHeight);
    // Unlike the width and height, the advance is multiplied by the content scale: a cell of 8 at
    // a scale of 2 advances 16.
    definition.xAdvance =
        static_cast<int32_t>(static_cast<float>(itemWidth) * currentDirectorFacts().contentScaleFactor);
    definition.validDefinition = true;
    // Codes run on unsigned past the last one so a first code near the top wraps, as the 16-bit letters do.
    auto code = static_cast<uint32_t>(mapStartChar);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column, ++code) {
            // With 8 columns from code 48, row 1 and column 2 hold code 58. The code after 65535
            // becomes 0.
            definition.letterChar = static_cast<char16_t>(code);
            definition.U = static_cast<float>(itemWidth * column);
            definition.V = static_cast<float>(itemHeight * row);
            atlas->addLetterDefinition(definition);
        }
    }
    atlas->addTexture(texture, 0);
    return atlas;
}

int32_t* FontCharMap::getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t* count) const {
    *count = static_cast<int32_t>(text.size());
    // The trailing parentheses zero the array, which the caller frees with delete[].
    return text.empty() ? nullptr : new int32_t[text.size()]();
}

}  // namespace mirel2d
