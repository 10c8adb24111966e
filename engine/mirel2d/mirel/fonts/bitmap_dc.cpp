/*
 * Turns a string into a coverage bitmap with one FreeType face at a time, and from that into RGBA
 * pixels for a texture. A request for texture data picks the font, then drawText measures the
 * text, allocates the bitmap, lays the lines out again and blends each glyph in. The open face,
 * its ascent and descent, and the coverage buffer are shared state, so a font change affects all
 * later measuring and drawing. When a font cannot be opened, the default face is tried in its
 * place.
 */
#include "engine/mirel2d/mirel/fonts/bitmap_dc.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/fonts/device.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/host_fonts.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"

namespace mirel2d {
namespace {

// The face field of a font description holds 31 bytes and its terminator.
constexpr size_t kFaceNameCapacity = 31;
// The bound on a text bitmap's side before the device has told its largest texture.
constexpr int32_t kFallbackLargestSide = 16384;

// Its own library: the toolkit's FreeType fonts shut theirs down with the director, and the
// shared instance lives to the end of the process.
FT_Library systemLibrary() {
    // The initializer runs once, so a failed start is remembered as null and not tried again;
    // openFace then fails every time.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Strips the directory, and for font files the extension: "fonts/Title.ttf" gives "Title". Without
// the font file flag a dot stays part of the name.
std::string faceNameOf(const std::string& fontName, bool fontFile) {
    const size_t slash = fontName.rfind('/');
    std::string title = slash == std::string::npos ? fontName : fontName.substr(slash + 1);
    if (fontFile) {
        const size_t dot = title.rfind('.');
        if (dot != std::string::npos) {
            title.resize(dot);
        }
    }
    if (title.size() > kFaceNameCapacity) {
        title.resize(kFaceNameCapacity);
    }
    return title;
}

}  // namespace

BitmapDC& BitmapDC::sharedInstance() {
    static BitmapDC shared;
    return shared;
}

BitmapDC::BitmapDC() { openFace(std::string(), kDefaultFontHeight); }

// removeCustomFont may open the default face again, so closeFace has to come after it or that face
// would leak.
BitmapDC::~BitmapDC() {
    coverage.clear();
    removeCustomFont();
    closeFace();
}

void BitmapDC::closeFace() {
    if (face != nullptr) {
        FT_Done_Face(face);
        face = nullptr;
    }
}

// The old face is closed before the new one is looked up, so a failure leaves face null while
// faceName and fontHeight still describe the old font. Callers must therefore test face before
// they trust those two.
bool BitmapDC::openFace(const std::string& name, int32_t height) {
    closeFace();
    const HostFonts::FaceFile file = HostFonts::matchFace(name);
    FT_Face opened = nullptr;
    if (file.path.empty() || systemLibrary() == nullptr ||
        FT_New_Face(systemLibrary(), file.path.c_str(), file.index, &opened) != 0) {
        return false;
    }
    // A width of 0 tells FreeType to use the height for both directions.
    if (height <= 0 || FT_Set_Pixel_Sizes(opened, 0, static_cast<FT_UInt>(height)) != 0) {
        FT_Done_Face(opened);
        return false;
    }
    face = opened;
    faceName = name;
    fontHeight = height;
    const FT_Size_Metrics& metrics = face->size->metrics;
    // FreeType gives these metrics in 64ths of a pixel, with the descender negative below the
    // baseline. An ascender of 650 gives 10.16, rounded up to 11, and a descender of -150 gives
    // 2.34, rounded up to 3, so a line is 14 pixels high.
    ascent = static_cast<int32_t>(std::ceil(static_cast<double>(metrics.ascender) / 64.0));
    descent = static_cast<int32_t>(std::ceil(static_cast<double>(-metrics.descender) / 64.0));
    return true;
}

bool BitmapDC::setFont(const std::string& fontName, int32_t size) {
    const bool fontFile = fontName.find(".ttf") != std::string::npos || fontName.find(".TTF") != std::string::npos;
    std::string fontPath;
    if (fontFile) {
        FileUtils* files = FileUtils::getInstance();
        fontPath = files != nullptr ? files->fullPathForFilename(fontName) : fontName;
    }
    const std::string wantedFace = faceNameOf(fontName, fontFile);
    // The sign of the size does not matter: -24 and 24 both ask for a height of 24.
    const int32_t height = size != 0 ? std::abs(size) : kDefaultFontHeight;
    // The null test matters because the name and height outlive a face that failed to open.
    if (face != nullptr && height == fontHeight && wantedFace == faceName) {
        return true;
    }
    // The previous font file is removed before another is added, as curFontPath can remember only
    // one. The new file is added before openFace so that the lookup by name can find it.
    removeCustomFont();
    if (!fontPath.empty() && HostFonts::addFontFile(fontPath)) {
        curFontPath = fontPath;
    }
    if (openFace(wantedFace, height)) {
        defaultFont = false;
        return true;
    }
    openFace(std::string(), kDefaultFontHeight);
    defaultFont = true;
    return false;
}

// The two conditions are separate because setFont can add a file and still fall back to the
// default font; defaultFont is then true while curFontPath waits to be removed. The default face
// is opened first, which closes a face that may come from the file about to go.
void BitmapDC::removeCustomFont() {
    if (!defaultFont) {
        openFace(std::string(), kDefaultFontHeight);
        defaultFont = true;
    }
    if (!curFontPath.empty()) {
        HostFonts::removeFontFile(curFontPath);
        curFontPath.clear();
    }
}

bool BitmapDC::prepareBitmap(int32_t width, int32_t height) {
    // Cleared before any check, so a refused size leaves an empty bitmap and not the previous
    // text.
    coverage.clear();
    bitmapSize = Extent{};
    if (width < 1 || height < 1) {
        return true;
    }
    const Configuration* configuration = Configuration::getInstance();
    const int32_t reported = configuration != nullptr ? configuration->getMaxTextureSize() : 0;
    const int32_t largest = reported > 0 ? reported : kFallbackLargestSide;
    if (width > largest || height > largest) {
        logWithLevel(0, "BitmapDC: a text of %d x %d is larger than a texture (%d)", width, height, largest);
        return false;
    }
    coverage.assign(static_cast<size_t>(width) * height, 0);
    bitmapSize = Extent{width, height};
    return true;
}

int32_t BitmapDC::advanceOf(char16_t code) {
    if (face == nullptr || FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) {
        return 0;
    }
    // Advances are in 64ths of a pixel: 448 >> 6 is 7 pixels.
    return static_cast<int32_t>(face->glyph->advance.x >> 6);
}

int32_t BitmapDC::widthOf(const std::u16string& text) {
    int32_t width = 0;
    for (const char16_t code : text) {
        width += advanceOf(code);
    }
    return width;
}

// Splits the text into lines, at line feeds and carriage returns always and at the limit only when
// wrapping is on. At least one line comes back, even for empty text. With a limit of 50 and
// letters and spaces 10 wide, "ab cdef" overflows at the "e": the line is cut after the space,
// "cd" moves down, and the result is "ab" and "cdef".
std::vector<BitmapDC::Line> BitmapDC::layoutLines(const std::u16string& text, int32_t format, int32_t limit) {
    std::vector<Line> lines(1);
    const bool wrap = (format & kWordBreak) != 0 && limit > 0;
    // Where the current line may break: after its last space or before its last CJK letter.
    size_t breakAt = std::u16string::npos;
    for (size_t index = 0; index < text.size(); ++index) {
        const char16_t code = text[index];
        // The carriage return of a CR LF pair is skipped so that the pair makes one break, not
        // two.
        if (code == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n') {
            continue;
        }
        if (code == u'\n' || code == u'\r') {
            lines.emplace_back();
            breakAt = std::u16string::npos;
            continue;
        }
        const int32_t advance = advanceOf(code);
        const bool space = code == u' ';
        const bool cjk = StringUtils::isCJKUnicode(code);
        // Spaces never cause a wrap; they may hang past the limit and are trimmed at the end.
        if (wrap && !space && lines.back().width + advance > limit && !lines.back().text.empty()) {
            // A word with no break in it stays whole, wider than the limit.
            const size_t cut = cjk ? lines.back().text.size() : breakAt;
            // For a CJK letter the cut is the end of the line, so nothing but the new letter moves
            // down. Otherwise the text after breakAt moves down with its width measured again, and
            // breakAt is reset because it counted positions in the old line.
            if (cut != std::u16string::npos && cut > 0) {
                Line next;
                next.text = lines.back().text.substr(cut);
                next.text.erase(0, next.text.find_first_not_of(u' '));
                next.width = widthOf(next.text);
                lines.back().text.resize(cut);
                lines.push_back(std::move(next));
                breakAt = std::u16string::npos;
            }
        }
        Line& line = lines.back();
        // Recorded before the letter is appended, so the break falls in front of it; for a space
        // the position is taken after appending.
        if (cjk && !line.text.empty()) {
            breakAt = line.text.size();
        }
        line.text.push_back(code);
        line.width += advance;
        if (space) {
            breakAt = line.text.size();
        }
    }
    // Spaces where a line broke take no room.
    if (wrap) {
        for (Line& line : lines) {
            const size_t last = line.text.find_last_not_of(u' ');
            line.text.resize(last == std::u16string::npos ? 0 : last + 1);
            line.width = widthOf(line.text);
        }
    }
    return lines;
}

BitmapDC::Extent BitmapDC::sizeWithText(const std::u16string& text, int32_t format, int32_t limit) {
    Extent extent;
    if (text.empty() || face == nullptr) {
        return extent;
    }
    // A limit above 0 turns word breaking on whatever the format says; without one, only line
    // breaks in the text split it.
    const std::vector<Line> lines = layoutLines(text, limit > 0 ? (kWordBreak | (format & 3)) : 0, limit);
    for (const Line& line : lines) {
        extent.cx = std::max(extent.cx, line.width);
    }
    extent.cy = static_cast<int32_t>(lines.size()) * lineHeight();
    return extent;
}

// The low four bits of alignment are horizontal (1 left, 2 right, 3 centre) and the next four
// vertical (2 bottom, 3 middle), so 0x32 means right and middle. On return size holds the extent
// that was asked of the bitmap.
int32_t BitmapDC::drawText(const std::string& text, Extent& size, int32_t alignment) {
    if (text.empty() || face == nullptr) {
        return 0;
    }
    int32_t format = kWordBreak;
    const int32_t horizontal = alignment & 0x0F;
    const int32_t vertical = (alignment >> 4) & 0x0F;
    if (horizontal == 2) {
        format |= kRight;
    } else if (horizontal == 3) {
        format |= kCenter;
    }
    std::u16string wide;
    if (!StringUtils::UTF8ToUTF16(text, wide)) {
        return 0;
    }
    const Extent measured = sizeWithText(wide, format, size.cx);
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    // Lines are placed in two steps: offsetX moves the measured box within the bitmap, then each
    // line is aligned within the box. Right-aligned in a width of 100, with a box of 60 and a line
    // of 45, the pen starts at 40 + 15 = 55 and the line ends at 100.
    const int32_t right = measured.cx;
    if (size.cx <= 0) {
        size = measured;
    } else if (horizontal != 1 && measured.cx < size.cx) {
        offsetX = horizontal == 2 ? size.cx - measured.cx : (size.cx - measured.cx) / 2;
    }
    if (size.cy <= 0) {
        size.cy = measured.cy;
    } else if (size.cy >= measured.cy) {
        offsetY = vertical == 2 ? size.cy - measured.cy : vertical == 3 ? (size.cy - measured.cy) / 2 : 0;
    }
    // A size below 1 succeeds without a bitmap, hence the extra test for empty coverage.
    if (!prepareBitmap(size.cx, size.cy) || coverage.empty()) {
        return 0;
    }
    // Lines align inside the measured box; the bitmap's edges clip what falls outside.
    const std::vector<Line> lines = layoutLines(wide, format, size.cx);
    int32_t top = offsetY;
    for (const Line& line : lines) {
        int32_t pen = offsetX;
        if ((format & kRight) != 0) {
            pen += right - line.width;
        } else if ((format & kCenter) != 0) {
            pen += (right - line.width) / 2;
        }
        for (const char16_t code : line.text) {
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
                continue;
            }
            // The slot belongs to the face and is overwritten by the next load, so the pixels and
            // the advance must be used before then.
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            const int32_t left = pen + slot->bitmap_left;
            // bitmap_top counts up from the baseline, which lies ascent pixels below the line's
            // top. With an ascent of 11 and a bitmap_top of 8, the glyph starts 3 rows down.
            const int32_t rowTop = top + ascent - slot->bitmap_top;
            for (int32_t y = 0; y < static_cast<int32_t>(bitmap.rows); ++y) {
                const int32_t py = rowTop + y;
                if (py < 0 || py >= size.cy) {
                    continue;
                }
                const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                for (int32_t x = 0; x < static_cast<int32_t>(bitmap.width); ++x) {
                    const int32_t px = left + x;
                    if (px < 0 || px >= size.cx) {
                        continue;
                    }
                    // Monochrome glyphs pack eight pixels in a byte, leftmost in the highest bit:
                    // x = 10 reads byte 1 with mask 0x20. Other glyphs are read as one byte a
                    // pixel.
                    const int32_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                              ? ((source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0)
                                              : source[x];
                    uint8_t& pixel = coverage[static_cast<size_t>(py) * size.cx + px];
                    // Overlapping glyphs add up without passing 255: 128 over 100 gives 100 + 155
                    // * 128 / 255 = 177.
                    pixel = static_cast<uint8_t>(pixel + (255 - pixel) * value / 255);
                }
            }
            pen += static_cast<int32_t>(slot->advance.x >> 6);
        }
        top += lineHeight();
    }
    return measured.cy;
}

// A missing font is only logged and the text is drawn with whatever face is open. The three output
// pointers are written on success alone, so callers must check the data before reading them.
Data BitmapDC::getTextureDataForText(const std::string& text, const FontDefinition& definition, int alignment,
                                     int* width, int* height, bool* hasPremultipliedAlpha) {
    if (!setFont(definition.fontName, definition.fontSize)) {
        logWithLevel(0, "Can't found font(%s), use system default", definition.fontName.c_str());
    }
    // Dimensions beyond what an int holds are beyond every texture too.
    const auto side = [](float value) {
        // Infinite, NaN and huge sides become INT32_MAX, which prepareBitmap refuses; negative
        // sides become 0, which leaves the size to the text.
        return std::isfinite(value) && value < 1.0e9f ? static_cast<int32_t>(std::max(value, 0.0f)) : INT32_MAX;
    };
    Extent size{side(definition.dimensions.width), side(definition.dimensions.height)};
    if (drawText(text, size, alignment) == 0 || coverage.empty()) {
        return {};
    }
    const uint32_t fill = uint32_t{definition.fontFillColor.b} << 16 | uint32_t{definition.fontFillColor.g} << 8 |
                          uint32_t{definition.fontFillColor.r};
    const size_t pixels = coverage.size();
    auto* buffer = static_cast<unsigned char*>(std::malloc(pixels * 4));
    if (buffer == nullptr) {
        return {};
    }
    for (size_t index = 0; index < pixels; ++index) {
        // The colour is the same in every pixel and only alpha varies: coverage 128 at a font
        // alpha of 200 gives 100. On a little-endian machine the word lies in memory as red,
        // green, blue, alpha.
        const auto alpha = static_cast<uint32_t>(coverage[index] * definition.fontAlpha / 255.0);
        const uint32_t value = alpha << 24 | fill;
        std::memcpy(buffer + index * 4, &value, 4);
    }
    *width = bitmapSize.cx;
    *height = bitmapSize.cy;
    *hasPremultipliedAlpha = false;
    Data data;
    data.fastSet(buffer, pixels * 4);
    return data;
}

int32_t BitmapDC::getDPI() const { return Device::getScreenDpi(); }

}  // namespace mirel2d
