/*
 * Opens FreeType faces over shared file bytes and answers metrics and kerning from them.
 * createFontObject takes a reference on the bytes and opens a face at the scaled size;
 * releaseFontObject undoes both. Live fonts are listed in a set so that the static functions can
 * close all faces, to reopen them or to shut the library down. Order matters: a face goes before
 * its bytes, and faces and strokers go before the library. A font can therefore be alive without a
 * face.
 */
#include "engine/mirel2d/mirel/fonts/font_free_type.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_data_cache.h"
#include "engine/mirel2d/mirel/fonts/free_type_library.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace mirel2d {
namespace {

constexpr size_t kFaceMemory = 132;

std::set<FontFreeType*>& liveFonts() {
    static std::set<FontFreeType*> fonts;
    return fonts;
}

}  // namespace

FontFreeType* FontFreeType::create(const std::string& fontName, int32_t fontSize, GlyphCollection glyphs,
                                   const char* customGlyphs, bool distanceFieldEnabled, float outline) {
    auto* font = new FontFreeType(distanceFieldEnabled, outline);
    font->setCurrentGlyphCollection(glyphs, customGlyphs);
    if (!font->createFontObject(fontName, fontSize)) {
        // The destructor gives back whatever createFontObject had taken before it failed.
        delete font;
        return nullptr;
    }
    return font;
}

FontFreeType::FontFreeType(bool distanceFieldEnabled, float outline) : distanceFieldEnabled(distanceFieldEnabled) {
    if (outline > 0.0f) {
        outlineSize = outline * currentDirectorFacts().contentScaleFactor;
        FT_Library library = getFreeTypeLibrary();
        if (library != nullptr && FT_Stroker_New(library, &stroker) == 0) {
            // The radius is in 64ths of a pixel: an outline of 2 at a content scale of 2 is 4
            // pixels, passed as 256.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outlineSize * 64.0f), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
        } else {
            stroker = nullptr;
        }
    }
    liveFonts().insert(this);
}

FontFreeType::~FontFreeType() {
    if (stroker != nullptr) {
        FT_Stroker_Done(stroker);
    }
    releaseFontObject();
    liveFonts().erase(this);
}

// An open font must go through releaseFontObject first, or its old face and its count on the bytes
// would be lost. fontName keeps the full path because release needs the same key as acquire.
bool FontFreeType::createFontObject(const std::string& name, int32_t size) {
    FileUtils* files = FileUtils::getInstance();
    fontName = files != nullptr ? files->fullPathForFilename(name) : name;
    fontSize = size;
    const FontData& data = FontDataCache::acquire(fontName, uiSwitches().fontFileMapping);
    // Set before the first check that can fail, since a failed load holds a reference too.
    holdsFontData = true;
    FT_Library library = getFreeTypeLibrary();
    if (data.bytes == nullptr || library == nullptr) {
        return false;
    }
    FT_Face made = nullptr;
    // FreeType makes no copy: it reads this buffer for as long as the face is open.
    if (FT_New_Memory_Face(library, data.bytes.get(), data.size, 0, &made) != 0) {
        return false;
    }
    // At 72 dpi a point is a pixel, so size 24 at a scale of 2 gives 3072 in 26.6 units, which is
    // 48 pixels.
    const auto charSize =
        static_cast<FT_F26Dot6>(static_cast<float>(size) * 64.0f * currentDirectorFacts().contentScaleFactor);
    if (FT_Select_Charmap(made, FT_ENCODING_UNICODE) != 0 || FT_Set_Char_Size(made, charSize, charSize, 72, 72) != 0) {
        FT_Done_Face(made);
        return false;
    }
    face = made;
    return true;
}

void FontFreeType::releaseFontObject() {
    // A face opened again may have another size.
    asciiKernings = std::vector<int16_t>();
    // Closed before the bytes it reads are released. Both steps check their own state, so a second
    // call does nothing.
    if (face != nullptr) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (holdsFontData) {
        FontDataCache::release(fontName);
        holdsFontData = false;
    }
}

FontAtlas* FontFreeType::createFontAtlas() {
    auto* atlas = new FontAtlas(this);
    const char* glyphs = getCurrentGlyphCollection();
    std::u16string letters;
    if (usedGlyphs != GlyphCollection::DYNAMIC && glyphs != nullptr && StringUtils::UTF8ToUTF16(glyphs, letters)) {
        atlas->prepareLetterDefinitions(letters);
    }
    // Gives up the creator's reference and leaves the font to the atlas, so this comes last and
    // the method is called once per font.
    release();
    return atlas;
}

// The closing loop has to finish before a face is opened again: fonts of one file share an entry,
// and acquire loads afresh only after the last of them has let go.
void FontFreeType::reopenAllFontObjects() {
    for (FontFreeType* font : liveFonts()) {
        font->releaseFontObject();
    }
    for (FontFreeType* font : liveFonts()) {
        font->createFontObject(font->fontName, font->fontSize);
    }
}

// The pointers are cleared as well, so the destructors of fonts that live on do not free them
// again.
void FontFreeType::shutdownFreeType() {
    for (FontFreeType* font : liveFonts()) {
        font->releaseFontObject();
        if (font->stroker != nullptr) {
            FT_Stroker_Done(font->stroker);
            font->stroker = nullptr;
        }
    }
    shutdownFreeTypeLibrary();
}

size_t FontFreeType::getFontDataMemorySize() { return FontDataCache::memorySize(); }

size_t FontFreeType::GetMemSize() const {
    // The file's bytes are left out because other fonts may share them; getFontDataMemorySize
    // reports those.
    return Font::GetMemSize() + (sizeof(FontFreeType) - sizeof(Font)) + (face != nullptr ? kFaceMemory : 0) +
           fontName.capacity() + asciiKernings.capacity() * sizeof(int16_t);
}

int32_t FontFreeType::getFontMaxHeight() const {
    // The metric is in 64ths of a pixel and the shift rounds down: 1888, or 29.5 pixels, becomes
    // 29.
    return face != nullptr ? static_cast<int32_t>(face->size->metrics.height >> 6) : 0;
}

int32_t FontFreeType::getFontAscender() const {
    return face != nullptr ? static_cast<int32_t>(face->size->metrics.ascender >> 6) : 0;
}

// Needs an open face. Glyph index 0 means the font lacks the character, and such a pair gets 0. A
// FreeType value of -128 becomes -2 pixels.
int32_t FontFreeType::getHorizontalKerningForChars(char16_t first, char16_t second) const {
    const FT_UInt left = FT_Get_Char_Index(face, first);
    const FT_UInt right = FT_Get_Char_Index(face, second);
    FT_Vector kerning{};
    if (left == 0 || right == 0 || FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &kerning) != 0) {
        return 0;
    }
    return static_cast<int32_t>(kerning.x >> 6);
}

int32_t* FontFreeType::getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t* count) const {
    if (face == nullptr || text.empty()) {
        return nullptr;
    }
    *count = static_cast<int32_t>(text.size());
    auto* kerning = new int32_t[text.size()]();
    constexpr size_t kShortText = 64;
    // Up to 63 letters each pair is asked directly, without tables. Element index holds the
    // kerning between that letter and the one before it, so element 0 stays 0.
    if (FT_HAS_KERNING(face) && text.size() >= 2 && text.size() < kShortText) {
        for (size_t index = 1; index < text.size(); ++index) {
            kerning[index] = getHorizontalKerningForChars(text[index - 1], text[index]);
        }
    } else if (FT_HAS_KERNING(face) && text.size() >= 2) {
        // A long text repeats few letters and pairs: each glyph index and kerning is asked once.
        std::unordered_map<char16_t, FT_UInt> glyphs;
        std::unordered_map<uint64_t, int32_t> pairs;
        // The first letters' glyphs and pairs are kept with the face, so a long text does not
        // fill a new table each time.
        if (asciiKernings.empty()) {
            // The empty kerning table stands for both tables: releaseFontObject drops it alone,
            // and glyph indices left from an older face are overwritten here.
            asciiGlyphs.fill(kUnknownGlyph);
            asciiKernings.assign(kAsciiLetters * kAsciiLetters, kUnknownKerning);
        }
        auto glyphOf = [&](char16_t code) {
            if (code < kAsciiLetters) {
                uint32_t& glyph = asciiGlyphs[code];
                // 0 is a real answer, a missing glyph, so an entry not yet asked needs a marker of
                // its own.
                if (glyph == kUnknownGlyph) {
                    glyph = FT_Get_Char_Index(face, code);
                }
                return static_cast<FT_UInt>(glyph);
            }
            auto [found, added] = glyphs.try_emplace(code, 0);
            if (added) {
                found->second = FT_Get_Char_Index(face, code);
            }
            return found->second;
        };
        auto pairOf = [&](FT_UInt left, FT_UInt right) {
            if (left == 0 || right == 0) {
                return 0;
            }
            // The key holds the left glyph in its upper 32 bits. A pair FreeType fails on keeps 0
            // and is not asked again for this text.
            auto [found, added] = pairs.try_emplace((static_cast<uint64_t>(left) << 32) | right, 0);
            if (added) {
                FT_Vector value{};
                if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &value) == 0) {
                    found->second = static_cast<int32_t>(value.x >> 6);
                }
            }
            return found->second;
        };
        for (size_t index = 1; index < text.size(); ++index) {
            const char16_t a = text[index - 1];
            const char16_t b = text[index];
            if (a < kAsciiLetters && b < kAsciiLetters) {
                // 'A' (65) before 'V' (86) is at 65 * 128 + 86 = 8406. The reference stays valid
                // because neither lambda resizes the table.
                int16_t& known = asciiKernings[a * kAsciiLetters + b];
                if (known != kUnknownKerning) {
                    kerning[index] = known;
                    continue;
                }
                const int32_t value = pairOf(glyphOf(a), glyphOf(b));
                // INT16_MIN is shut out too, since it marks an unknown pair. A value that does not
                // fit is still returned for this text.
                if (value > kUnknownKerning && value <= INT16_MAX) {
                    known = static_cast<int16_t>(value);
                }
                kerning[index] = value;
            } else {
                kerning[index] = pairOf(glyphOf(a), glyphOf(b));
            }
        }
    }
    return kerning;
}

}  // namespace mirel2d
