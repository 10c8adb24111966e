/*
 * Tracks the letters of one font and, for FreeType fonts, renders them into shared glyph pages and
 * counts their users. Preparing a text finds or renders each letter and adds references; releasing
 * it takes them back, and an imaged letter that reaches 0 becomes idle but keeps its page space.
 * Purging evicts idle letters, whose entries stay in the map so that the next prepare renders them
 * again in place. Letters added by addLetterDefinition bypass all of this counting.
 */
#include "engine/mirel2d/mirel/fonts/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/fonts/bitmap_dc.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

constexpr float kDistanceFieldPadding = 2.0f * 3.0f;
constexpr size_t kTextureEntry = 8;
constexpr size_t kLetterEntry = 58;

// A glyph of the system font for a letter the FreeType font lacks, cropped to its inked pixels.
struct SystemGlyph {
    std::vector<unsigned char> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// Draws the letter through BitmapDC, finds the box of pixels with non-zero alpha and copies only
// that box. Returns false when the conversion or the drawing fails, or when nothing is inked.
bool systemGlyph(const FontFreeType& font, char16_t code, int32_t bytesPerPixel, SystemGlyph* glyph) {
    std::string utf8;
    if (!StringUtils::UTF16ToUTF8(std::u16string(1, code), utf8)) {
        return false;
    }
    FontDefinition definition;
    definition.fontName = font.getFontName();
    definition.fontSize = font.getFontSize();
    definition.alignment = 0;
    definition.vertAlignment = 0;
    int width = 0, height = 0;
    bool premultiplied = false;
    const Data data =
        BitmapDC::sharedInstance().getTextureDataForText(utf8, definition, 0x11, &width, &height, &premultiplied);
    if (data.isNull()) {
        return false;
    }
    const unsigned char* rgba = data.getBytes();
    // The box starts inside out, so the first inked pixel sets all four sides; right still at -1
    // afterwards means there was none.
    int32_t left = width, top = height, right = -1, bottom = -1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return false;
    }
    // Both edges are inclusive, hence the + 1: left 3 and right 7 make a width of 5.
    glyph->width = right - left + 1;
    glyph->height = bottom - top + 1;
    glyph->pixels.resize(static_cast<size_t>(glyph->width) * glyph->height * bytesPerPixel);
    for (int32_t y = 0; y < glyph->height; ++y) {
        for (int32_t x = 0; x < glyph->width; ++x) {
            const unsigned char alpha = rgba[(static_cast<size_t>(top + y) * width + left + x) * 4 + 3];
            // The alpha is repeated in every byte of the target pixel, whatever the page's
            // bytesPerPixel; the colour channels are dropped.
            std::memset(&glyph->pixels[(static_cast<size_t>(y) * glyph->width + x) * bytesPerPixel], alpha,
                        bytesPerPixel);
        }
    }
    return true;
}

}  // namespace

// Only a FreeType font gets its metrics and the shared pages here. For other fonts lineHeight
// stays 0 until setLineHeight. An outline adds its size above and below, so a maximum height of 20
// with outline 2 gives a line of 24.
FontAtlas::FontAtlas(Font* font) : font(font) {
    font->retain();
    if (auto* freeType = dynamic_cast<FontFreeType*>(font)) {
        lineHeight = static_cast<float>(freeType->getFontMaxHeight());
        fontAscender = freeType->getFontAscender();
        letterPadding = freeType->isDistanceFieldEnabled() ? kDistanceFieldPadding : 0.0f;
        if (freeType->getOutlineSize() > 0.0f) {
            lineHeight += 2.0f * freeType->getOutlineSize();
        }
        sharedTexture = SharedFontTexture::get(freeType->getOutlineSize() > 0.0f, antialiasEnabled);
        sharedSerial = sharedTexture->getSerial();
    }
}

// The serial taken at construction goes along with the pointer to tell whether the pages are still
// the ones this atlas drew on. Callers must fetch the pages through here and expect null, not use
// sharedTexture directly.
SharedFontTexture* FontAtlas::getSharedTexture() const {
    // The director's end drops the pages while labels may still hold their atlases.
    return sharedTexture != nullptr ? SharedFontTexture::live(sharedTexture, sharedSerial) : nullptr;
}

FontAtlas::~FontAtlas() {
    font->release();
    for (auto& [slot, texture] : textures) {
        texture->release();
    }
    // Every letter that still holds page space gives it back, referenced or not.
    for (auto& [code, entry] : letters) {
        // evict looks up a key that exists, so the map gains no element during this loop. It
        // leaves idleLetters alone, which is why the set is emptied afterwards.
        if ((entry.flags & kResident) != 0) {
            evict(code);
        }
    }
    idleLetters.clear();
}

size_t FontAtlas::GetMemSize() const {
    return sizeof(FontAtlas) + kTextureEntry * textures.size() + kLetterEntry * letters.size();
}

// Adds one reference to a letter. A fixed letter is left as it is; one in use or still resident
// only has its count raised; a new or evicted one is rendered, which sets its count to 1.
void FontAtlas::prepareLetter(char16_t code) {
    if (LetterEntry* found = entryOf(code); found != nullptr) {
        LetterEntry& entry = *found;
        if ((entry.flags & kCounted) == 0) {
            return;
        }
        if (entry.refCount != 0 || (entry.flags & kResident) != 0) {
            entry.flags |= kResident;
            // Going from 0 to 1 takes the letter out of the idle set, so a purge cannot evict it
            // while it is used. useCount grows on this step only, not with each further reference.
            if (++entry.refCount == 1) {
                ++entry.useCount;
                ++touchedCount;
                idleLetters.erase(code);
            }
            return;
        }
    }
    render(code, letters[code]);
}

// Codes from 128 up take the plain path, one prepareLetter for each occurrence. For "abca" the
// first 'a' is prepared in the loop and the second is added at the end, so 'a' gains 2 references.
bool FontAtlas::prepareLetterDefinitions(const std::u16string& text) {
    if (dynamic_cast<FontFreeType*>(font) == nullptr) {
        return false;
    }
    // A first letter is prepared where it first stands, which keeps the order letters are rendered
    // in; after that it is counted, as each later one would only add a reference.
    std::array<int32_t, 128> repeats{};
    std::array<bool, 128> seen{};
    for (const char16_t code : text) {
        if (code < seen.size() && seen[code]) {
            ++repeats[code];
            continue;
        }
        if (code < seen.size()) {
            seen[code] = true;
        }
        prepareLetter(code);
    }
    for (char16_t code = 0; code < repeats.size(); ++code) {
        LetterEntry* entry = repeats[code] > 0 ? entryOf(code) : nullptr;
        // Fixed letters must keep their refCount of -1, so repeats are added to counted ones only.
        if (entry != nullptr && (entry->flags & kCounted) != 0) {
            entry->flags |= kResident;
            entry->refCount += repeats[code];
        }
    }
    return true;
}

// Fills the entry from the FreeType bitmap, or from a system glyph when the font has none, and
// leaves the caller holding one reference. It also serves evicted letters, so it must overwrite
// the entry's definition and flags but carry its useCount on.
void FontAtlas::render(char16_t code, LetterEntry& entry) {
    auto* freeType = static_cast<FontFreeType*>(font);
    int32_t width = 0, height = 0, advance = 0;
    Rect rect;
    bool needsFree = false;
    SharedFontTexture* pages = getSharedTexture();
    unsigned char* bitmap = freeType->getGlyphBitmap(code, &width, &height, &rect, &advance, &needsFree);
    SystemGlyph system;
    if (bitmap == nullptr && pages != nullptr && systemGlyph(*freeType, code, pages->bytesPerPixel(), &system)) {
        bitmap = system.pixels.data();
        width = system.width;
        height = system.height;
        // The system glyph has no bearings of its own. An origin of -fontAscender cancels the
        // ascender added to offsetY below, so without padding the image starts at the line's top.
        rect.setRect(0.0f, static_cast<float>(-fontAscender), static_cast<float>(width), static_cast<float>(height));
        advance = width;
    }
    FontLetterDefinition definition;
    definition.letterChar = code;
    bool hasImage = false;
    SharedFontTexture::Placement placed;
    // A failed placement takes the same branch as a missing image: the letter keeps its advance
    // but gets no kHasImage, so no region is given back for it later.
    if (bitmap != nullptr && width >= 1 && pages != nullptr &&
        pages->placeGlyph(static_cast<int32_t>(lineHeight), width, height, bitmap, &placed)) {
        // Padding enlarges the quad and moves it by half, which keeps the glyph centred. With pad
        // 6, a width of 10 becomes 16 and offsetX moves 3 to the left.
        const float pad = letterPadding;
        const float scale = currentDirectorFacts().contentScaleFactor;
        definition.width = pad + rect.size.width;
        definition.height = pad + rect.size.height;
        definition.offsetX = rect.origin.x + pad / 2.0f;
        definition.offsetY = static_cast<float>(fontAscender) + rect.origin.y - pad / 2.0f;
        // The room between the image's bottom and the line's bottom, in pixels, so it must be
        // computed before height is divided by scale. Without padding, line height 24 and ascender
        // 18 leave 6 below the baseline; origin -12 and height 16 reach 4 below it, giving 2.
        definition.clipBottom =
            static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(lineHeight - fontAscender)) -
                                 (rect.origin.y + definition.height + pad / 2.0f));
        definition.textureID = placed.page;
        // The entry keeps unscaled pixels because evict hands this rectangle back to the pages,
        // while U and V are in points: at scale 2, x 64 gives U 32.
        entry.pixelX = placed.x;
        entry.pixelY = placed.y;
        entry.pixelWidth = width;
        entry.pixelHeight = height;
        definition.U = static_cast<float>(placed.x) / scale;
        definition.V = static_cast<float>(placed.y) / scale;
        definition.width /= scale;
        definition.height /= scale;
        definition.validDefinition = true;
        definition.xAdvance = advance;
        hasImage = true;
    } else {
        // A letter without image (a space) still advances the pen.
        definition.validDefinition = advance != 0;
        definition.xAdvance = advance;
    }
    ++renderCount;
    ++renderedCount;
    if (needsFree) {
        delete[] bitmap;
    }
    entry.definition = definition;
    entry.refCount = 1;
    ++entry.useCount;
    entry.flags = kCounted | kResident | (hasImage ? kHasImage : 0);
    ++touchedCount;
    idleLetters.erase(code);
}

void FontAtlas::releaseLetter(char16_t code, int32_t count) {
    LetterEntry* found = entryOf(code);
    if (found == nullptr || (found->flags & kCounted) == 0) {
        return;
    }
    LetterEntry& entry = *found;
    // A release without its prepare stops at 0, so a letter in use is never taken for idle.
    entry.refCount = std::max(entry.refCount - count, 0);
    // A letter without image holds no page space, so it never becomes idle and stays resident at 0
    // references.
    if (entry.refCount == 0 && (entry.flags & kHasImage) != 0 && (entry.flags & kResident) != 0) {
        idleLetters.insert(code);
    }
}

void FontAtlas::releaseLetterDefinitions(const std::u16string& text) {
    // The first letters are counted and released together; the idle set does not keep an order.
    std::array<int32_t, 128> counts{};
    for (const char16_t code : text) {
        if (code < counts.size()) {
            ++counts[code];
        } else {
            releaseLetter(code, 1);
        }
    }
    for (char16_t code = 0; code < counts.size(); ++code) {
        if (counts[code] > 0) {
            releaseLetter(code, counts[code]);
        }
    }
}

// Gives the letter's page space back but keeps its entry, so pointers handed out by
// findLetterDefinition and kept in firstEntries stay valid. With kResident cleared and no
// references, the next prepareLetter renders it again.
void FontAtlas::evict(char16_t code) {
    LetterEntry& entry = letters[code];
    entry.flags &= static_cast<uint8_t>(~kResident);
    SharedFontTexture* pages = getSharedTexture();
    if (pages != nullptr && (entry.flags & kHasImage) != 0) {
        pages->freeRegion(static_cast<int32_t>(lineHeight), entry.definition.textureID, entry.pixelX, entry.pixelY,
                          entry.pixelWidth, entry.pixelHeight);
    }
    --renderedCount;
}

// The limit is a share of all known letters, not of the idle ones: with 200 known, 80 idle and
// ratio 0.25, 50 idle letters may stay and 30 are evicted.
void FontAtlas::purgeIdleLetters(float ratio) {
    const auto threshold = static_cast<size_t>(static_cast<float>(letters.size()) * ratio);
    if (idleLetters.size() <= threshold) {
        return;
    }
    std::vector<char16_t> idle(idleLetters.begin(), idleLetters.end());
    // The heap functions put the greatest element first; comparing with > turns that round, so the
    // letter with the lowest useCount is popped first.
    const auto moreUsed = [this](char16_t a, char16_t b) { return letters[a].useCount > letters[b].useCount; };
    std::make_heap(idle.begin(), idle.end(), moreUsed);
    while (idleLetters.size() > threshold) {
        std::pop_heap(idle.begin(), idle.end(), moreUsed);
        const char16_t code = idle.back();
        idle.pop_back();
        // evict does not touch the idle set, and the loop ends by that set's size, so the code
        // must be erased here.
        idleLetters.erase(code);
        evict(code);
    }
}

void FontAtlas::purgeTexturesAtlas() {
    // A label told of the purge gives its reference back: the last one must not end this call.
    retain();
    // A FreeType atlas draws on the shared glyph pages, so those are its textures.
    const SharedFontTexture* pages = getSharedTexture();
    const size_t textureCount = pages != nullptr ? pages->getPages().size() : textures.size();
    if (dynamic_cast<FontFreeType*>(font) != nullptr && textureCount >= 2) {
        if (EventDispatcher* events = Director::getInstance()->getEventDispatcher(); events != nullptr) {
            events->dispatchCustomEvent("__cc_PURGE_FONTATLAS", this);
            events->dispatchCustomEvent("__cc_RESET_FONTATLAS", this);
        }
    }
    // Ratio 0 lets no idle letter stay. It runs after the events so that letters released by their
    // listeners are evicted as well.
    purgeIdleLetters(0.0f);
    renderedCount = 0;
    release();
}

const FontAtlas::LetterEntry* FontAtlas::findEntry(char16_t code) const {
    auto found = letters.find(code);
    if (found == letters.end()) {
        return nullptr;
    }
    // Only hits are remembered, so a letter missing now is still found once it is added. The
    // pointer outlives later insertions, since an unordered_map does not move its elements when it
    // rehashes.
    if (code < firstEntries.size()) {
        firstEntries[code] = &found->second;
    }
    return &found->second;
}

bool FontAtlas::getLetterDefinition(uint32_t code, FontLetterDefinition* definition) const {
    const LetterEntry* found = entryOf(static_cast<char16_t>(code & 0xFFFF));
    if (found == nullptr) {
        // Only the flag is written on a miss; the caller's other fields keep their old values.
        definition->validDefinition = false;
        return false;
    }
    *definition = found->definition;
    return true;
}

const FontLetterDefinition* FontAtlas::findLetterDefinition(uint32_t code) const {
    const LetterEntry* found = entryOf(static_cast<char16_t>(code & 0xFFFF));
    return found == nullptr ? nullptr : &found->definition;
}

void FontAtlas::addLetterDefinition(const FontLetterDefinition& definition) {
    LetterEntry& entry = letters[definition.letterChar];
    entry.definition = definition;
    // Without kCounted, prepare and release return early for this letter, and without kResident
    // the destructor does not try to evict it.
    entry.refCount = -1;
    entry.flags = 0;
}

// The atlas holds its own reference on the texture until its destructor releases it.
void FontAtlas::addTexture(Texture2D* texture, int32_t slot) {
    texture->retain();
    textures[slot] = texture;
}

Texture2D* FontAtlas::getTexture(int32_t slot) const {
    // An atlas made on shared pages answers from them alone, and gives null once they are dropped
    // instead of turning to its own textures.
    if (sharedTexture != nullptr) {
        SharedFontTexture* pages = getSharedTexture();
        return pages != nullptr ? pages->getPageTexture(slot) : nullptr;
    }
    auto found = textures.find(slot);
    return found != textures.end() ? found->second : nullptr;
}

}  // namespace mirel2d
