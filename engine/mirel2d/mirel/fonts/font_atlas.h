#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class Font;
class SharedFontTexture;
class Texture2D;

// Where a letter's image lies and how it sits on the line.
struct FontLetterDefinition {
    char16_t letterChar = 0;
    // Left and top of the image in its texture, and its size, in points.
    float U = 0.0f;
    float V = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // The image's top left from the pen and the line's top, in pixels.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int32_t textureID = 0;
    bool validDefinition = false;
    int32_t xAdvance = 0;
    int32_t clipBottom = 0;
};

// The letters of one font that labels draw. Bitmap and char-map letters are fixed in the font's
// own texture; FreeType letters are rendered on first use into the shared glyph pages, counted
// while labels use them and evicted (least used first) once idle, giving their page space back.
// The atlas retains its font. Main thread only.
class FontAtlas : public Ref {
public:
    static constexpr uint8_t kCounted = 1;
    static constexpr uint8_t kResident = 2;
    static constexpr uint8_t kHasImage = 4;
    struct LetterEntry {
        int32_t refCount = -1;
        uint8_t flags = 0;
        int32_t useCount = 0;
        FontLetterDefinition definition;
        // Where the image was placed, in the page's pixels, for giving it back.
        int32_t pixelX = 0, pixelY = 0, pixelWidth = 0, pixelHeight = 0;
    };

    explicit FontAtlas(Font* font);
    ~FontAtlas() override;
    size_t GetMemSize() const override;

    // A reference on every letter of the text, rendering those it lacks; false, doing nothing, for a
    // font that is not a FreeType font.
    bool prepareLetterDefinitions(const std::u16string& text);
    void releaseLetterDefinitions(const std::u16string& text);
    // Evicts idle letters down to ratio of the known ones.
    void purgeIdleLetters(float ratio);
    // Evicts every idle letter; an atlas of two or more own textures tells its labels first.
    void purgeTexturesAtlas();

    bool getLetterDefinition(uint32_t code, FontLetterDefinition* definition) const;
    // The atlas's own definition, or null; it lives as long as the atlas (a letter rendered again
    // changes it in place).
    const FontLetterDefinition* findLetterDefinition(uint32_t code) const;
    void addLetterDefinition(const FontLetterDefinition& definition);
    void addTexture(Texture2D* texture, int32_t slot);
    Texture2D* getTexture(int32_t slot) const;
    float getLineHeight() const { return lineHeight; }
    void setLineHeight(float height) { lineHeight = height; }

    Font* getFont() const { return font; }
    // Null for fixed letters, and once the shared pages were dropped.
    SharedFontTexture* getSharedTexture() const;
    const std::unordered_map<char16_t, LetterEntry>& getLetters() const { return letters; }
    const std::set<char16_t>& getIdleLetters() const { return idleLetters; }
    int32_t getRenderedCount() const { return renderedCount; }
    int32_t getTouchedCount() const { return touchedCount; }
    int32_t getRenderCount() const { return renderCount; }

private:
    void render(char16_t code, LetterEntry& entry);
    void prepareLetter(char16_t code);
    void releaseLetter(char16_t code, int32_t count);
    // The map never drops an entry, so the first letters' entries are remembered once found.
    const LetterEntry* entryOf(char16_t code) const {
        return code < firstEntries.size() && firstEntries[code] != nullptr ? firstEntries[code] : findEntry(code);
    }
    const LetterEntry* findEntry(char16_t code) const;
    LetterEntry* entryOf(char16_t code) { return const_cast<LetterEntry*>(std::as_const(*this).entryOf(code)); }
    void evict(char16_t code);

    std::unordered_map<int32_t, Texture2D*> textures;
    std::unordered_map<char16_t, LetterEntry> letters;
    mutable std::array<const LetterEntry*, 128> firstEntries{};
    float lineHeight = 0.0f;
    Font* font = nullptr;
    SharedFontTexture* sharedTexture = nullptr;
    uint64_t sharedSerial = 0;
    float letterPadding = 0.0f;
    int32_t fontAscender = 0;
    bool antialiasEnabled = true;
    std::set<char16_t> idleLetters;
    int32_t renderedCount = 0;
    int32_t touchedCount = 0;
    int32_t renderCount = 0;
};

}  // namespace mirel2d
