#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/fonts/font.h"
#include "engine/mirel2d/mirel/math/geometry.h"

struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace mirel2d {

// A TrueType or OpenType font rasterised by FreeType. The file's bytes are loaded once and shared
// by every font of the file (FontDataCache); every font is listed so that all faces can be closed
// and opened again when the file-mapping switch changes. Main thread only.
class FontFreeType : public Font {
public:
    // Not autoreleased: the atlas made from it takes the creator's reference. Null when the file
    // cannot be read or FreeType refuses the face, its Unicode map or the size.
    static FontFreeType* create(const std::string& fontName, int32_t fontSize, GlyphCollection glyphs,
                                const char* customGlyphs, bool distanceFieldEnabled = false, float outline = 0.0f);

    ~FontFreeType() override;
    size_t GetMemSize() const override;

    // Prepares the letters of a NEHE, ASCII or custom collection at once.
    FontAtlas* createFontAtlas() override;
    int32_t* getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t* count) const override;
    int32_t getFontMaxHeight() const override;
    virtual int32_t getFontAscender() const;

    bool createFontObject(const std::string& fontName, int32_t fontSize);
    void releaseFontObject();

    // The letter's coverage, one byte a pixel (two, outline then glyph, with an outline), width
    // bytes a row; null with an empty rectangle and no advance when the font cannot draw it.
    // needsFree: the caller deletes the buffer with delete[]; otherwise it is valid until the
    // font draws another letter.
    unsigned char* getGlyphBitmap(char16_t code, int32_t* outWidth, int32_t* outHeight, Rect* outRect,
                                  int32_t* xAdvance, bool* needsFree);
    // The stroked outline's coverage (the caller deletes it) and its grid-fitted box in 26.6.
    unsigned char* getGlyphBitmapWithOutline(char16_t code, int32_t bbox[4]);
    int32_t getHorizontalKerningForChars(char16_t first, char16_t second) const;

    std::string getFontName() const { return fontName; }
    int32_t getFontSize() const { return fontSize; }
    float getOutlineSize() const { return outlineSize; }
    bool isDistanceFieldEnabled() const { return distanceFieldEnabled; }
    FT_FaceRec_* getFace() const { return face; }

    // Every live font closes its face, then opens it again from its file in the current mode.
    static void reopenAllFontObjects();
    // Closes every live font's face and stroker, then FreeType itself (the director's purge at
    // its end); the fonts stay, without faces.
    static void shutdownFreeType();
    static size_t getFontDataMemorySize();

protected:
    FontFreeType(bool distanceFieldEnabled, float outline);

private:
    // A letter of the face at the size whose pixels fit a shared page; logs the refusal otherwise.
    bool fitsSharedPage(uint32_t width, uint32_t rows) const;

    FT_FaceRec_* face = nullptr;
    FT_StrokerRec_* stroker = nullptr;
    std::string fontName;
    int32_t fontSize = 0;
    bool distanceFieldEnabled = false;
    float outlineSize = 0.0f;
    // Whether this font counts in its file's entry of FontDataCache.
    bool holdsFontData = false;
    // Long texts' glyph indices and kernings of letter pairs below kAsciiLetters (32 KiB), made on the
    // first long text and dropped with the face. A kerning too large for the table's entries is asked
    // each time. A table of printable pairs alone was smaller but slower to index.
    static constexpr size_t kAsciiLetters = 128;
    static constexpr uint32_t kUnknownGlyph = UINT32_MAX;
    static constexpr int16_t kUnknownKerning = INT16_MIN;
    mutable std::array<uint32_t, kAsciiLetters> asciiGlyphs{};
    mutable std::vector<int16_t> asciiKernings;
};

}  // namespace mirel2d
