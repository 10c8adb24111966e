/*
 * Turns a bitmap font description into an atlas whose letters are known in advance. create fails
 * early if the description or its image is unusable; createFontAtlas later converts each letter's
 * rectangle by the content scale, shifts it and adds the image as page 0. Kerning is looked up in
 * the description, which the font retains for its whole life.
 */
#include "engine/mirel2d/mirel/fonts/font_fnt.h"

#include "engine/mirel2d/mirel/fonts/bm_font_configuration.h"
#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_image.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace mirel2d {
FontFNT* FontFNT::create(const std::string& fntFile, const Vec2& imageOffset) {
    BMFontConfiguration* configuration = BMFontConfiguration::create(fntFile);
    // The image is loaded here just to learn whether it can be; createFontAtlas asks for it again
    // by name.
    if (configuration == nullptr || loadFontImage(configuration->getAtlasName()) == nullptr) {
        return nullptr;
    }
    const float scale = currentDirectorFacts().contentScaleFactor;
    // Brings the offset to the unit of the letter rectangles: 10 pixels at a scale of 2 become 5.
    auto* font = new FontFNT(configuration, Vec2(imageOffset.x / scale, imageOffset.y / scale));
    font->autorelease();
    return font;
}

FontFNT::FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset)
    : configuration(configuration), imageOffset(imageOffset) {
    configuration->retain();
}

FontFNT::~FontFNT() { configuration->release(); }

int32_t FontFNT::getHorizontalKerningForChars(char16_t first, char16_t second) const {
    return configuration->getKerning(first, second);
}

int32_t* FontFNT::getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t* count) const {
    *count = static_cast<int32_t>(text.size());
    if (text.empty()) {
        return nullptr;
    }
    // For "AVA" this holds the kerning of AV, that of VA and 0. The caller frees it with delete[].
    auto* kerning = new int32_t[text.size()]();
    for (size_t index = 0; index + 1 < text.size(); ++index) {
        kerning[index] = getHorizontalKerningForChars(text[index], text[index + 1]);
    }
    return kerning;
}

FontAtlas* FontFNT::createFontAtlas() {
    auto* atlas = new FontAtlas(this);
    // Without letters, a character set or a line height the new atlas is given up, and the null
    // result keeps FontAtlasCache from storing it.
    if (configuration->getFontDefs().empty() || configuration->getCharacterSet().empty() ||
        configuration->getCommonHeight() == 0) {
        atlas->release();
        return nullptr;
    }
    atlas->setLineHeight(static_cast<float>(configuration->getCommonHeight()));
    const float scale = currentDirectorFacts().contentScaleFactor;
    for (const BMFontDef& font : configuration->getFontDefs()) {
        FontLetterDefinition definition;
        definition.letterChar = static_cast<char16_t>(font.charID);
        // A rectangle at x 64 with a scale of 2 and an offset of 5 starts at 37. The letter's own
        // offsets and advance are taken over undivided.
        definition.U = font.rect.origin.x / scale + imageOffset.x;
        definition.V = font.rect.origin.y / scale + imageOffset.y;
        definition.width = font.rect.size.width / scale;
        definition.height = font.rect.size.height / scale;
        definition.offsetX = font.xOffset;
        definition.offsetY = font.yOffset;
        definition.xAdvance = font.xAdvance;
        definition.textureID = 0;
        definition.validDefinition = true;
        atlas->addLetterDefinition(definition);
    }
    Texture2D* texture = loadFontImage(configuration->getAtlasName());
    if (texture == nullptr) {
        atlas->release();
        return nullptr;
    }
    atlas->addTexture(texture, 0);
    return atlas;
}

}  // namespace mirel2d
