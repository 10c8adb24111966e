#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/renderer/system_text.h"

struct FT_FaceRec_;

namespace mirel2d {

// Text drawn with the desktop's fonts into a 32-bit bitmap, as white coverage over black, for
// textures made from text and letters the TrueType fonts lack. One shared instance serves the
// process; it keeps the font last asked for. Faces come from fontconfig and FreeType draws them;
// a ".ttf" font name adds its file for the process and asks for the family its title names.
// Main thread only.
class BitmapDC final : public SystemTextRenderer {
public:
    // Measured or drawn extent in pixels.
    struct Extent {
        int32_t cx = 0;
        int32_t cy = 0;
    };
    // Layout flags of the measuring and drawing.
    static constexpr int32_t kCenter = 0x1;
    static constexpr int32_t kRight = 0x2;
    static constexpr int32_t kWordBreak = 0x10;
    // The height of the default font, which an unnamed or unknown font falls back to.
    static constexpr int32_t kDefaultFontHeight = 11;

    static BitmapDC& sharedInstance();

    BitmapDC();
    ~BitmapDC() override;
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;

    // The face of the name at the size (0 keeps the height); an unchanged pair changes nothing.
    // False, with the default font current, when no face opens.
    bool setFont(const std::string& fontName, int32_t size);
    // Back to the default font; an added font file is removed.
    void removeCustomFont();
    // Width or height below 1 leaves no bitmap and succeeds.
    bool prepareBitmap(int32_t width, int32_t height);
    // The text's extent, its lines broken at words within limit when limit is above 0.
    Extent sizeWithText(const std::u16string& text, int32_t format, int32_t limit);
    // Draws the text into a new bitmap of size (filled in from the text where it is 0) at the
    // alignment code; the text's height, 0 when nothing was drawn.
    int32_t drawText(const std::string& text, Extent& size, int32_t alignment);

    // RGBA8888 pixels of the definition's fill colour whose alpha is the coverage scaled by the
    // definition's alpha; empty when the text cannot be drawn or is larger than a texture.
    Data getTextureDataForText(const std::string& text, const FontDefinition& definition, int alignment, int* width,
                               int* height, bool* hasPremultipliedAlpha) override;
    int32_t getDPI() const;

    // The current bitmap's coverage, one byte a pixel (the first byte of each 32-bit pixel).
    const std::vector<uint8_t>& getBitmap() const { return coverage; }
    Extent getBitmapSize() const { return bitmapSize; }
    const std::string& getFaceName() const { return faceName; }
    int32_t getFontHeight() const { return fontHeight; }
    const std::string& getCustomFontPath() const { return curFontPath; }
    FT_FaceRec_* getFace() const { return face; }

private:
    struct Line {
        std::u16string text;
        int32_t width = 0;
    };
    bool openFace(const std::string& name, int32_t height);
    void closeFace();
    int32_t advanceOf(char16_t code);
    int32_t widthOf(const std::u16string& text);
    std::vector<Line> layoutLines(const std::u16string& text, int32_t format, int32_t limit);
    int32_t lineHeight() const { return ascent + descent; }

    FT_FaceRec_* face = nullptr;
    std::string faceName;
    int32_t fontHeight = kDefaultFontHeight;
    bool defaultFont = true;
    int32_t ascent = 0;
    int32_t descent = 0;
    std::string curFontPath;
    std::vector<uint8_t> coverage;
    Extent bitmapSize;
};

}  // namespace mirel2d
