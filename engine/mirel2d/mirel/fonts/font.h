#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class FontAtlas;

// Which letters an atlas prepares when it is made: none (letters come as text asks for them), the
// NEHE or ASCII sets, or the font's own custom string.
enum class GlyphCollection : int32_t { DYNAMIC = 0, NEHE = 1, ASCII = 2, CUSTOM = 3 };

// The letters U+0021 to U+007E, then a space.
extern const char* const kGlyphSetNehe;
// '"', '!', U+0023 to U+007E, U+00A1 to U+00FE, then a space.
extern const char* const kGlyphSetAscii;

// A font of the labels: it answers kerning for a line of text and names the letters its atlas
// prepares at once.
class Font : public Ref {
public:
    ~Font() override;
    size_t GetMemSize() const override;

    // The atlas of the font's letters, which takes over the creator's reference of the font; null
    // when it cannot be built.
    virtual FontAtlas* createFontAtlas() = 0;
    // Kerning before each letter in pixels, element 0 being 0; null when there is none to give.
    // count receives the text's length.
    virtual int32_t* getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t* count) const = 0;
    // The custom letters when set, else the set of the collection; null for DYNAMIC and CUSTOM
    // without letters.
    virtual const char* getCurrentGlyphCollection() const;
    virtual int32_t getFontMaxHeight() const { return 0; }

    // Custom letters are copied for CUSTOM and DYNAMIC; NEHE and ASCII drop them.
    void setCurrentGlyphCollection(GlyphCollection collection, const char* custom = nullptr);
    GlyphCollection getUsedGlyphs() const { return usedGlyphs; }

protected:
    GlyphCollection usedGlyphs = GlyphCollection::ASCII;
    // Owned; followed by two zero bytes.
    char* customGlyphs = nullptr;
};

}  // namespace mirel2d
