/*
 * Keeps a font's choice of glyph collection and answers which letters it stands for. A custom
 * string, copied by the setter, wins over the collection when the letters are asked for. The
 * setter stores none for NEHE and ASCII, so those reach the fixed sets.
 */
#include "engine/mirel2d/mirel/fonts/font.h"

#include <cstring>

namespace mirel2d {

const char* const kGlyphSetNehe =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~ ";
const char* const kGlyphSetAscii =
    "\"!#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþ ";

Font::~Font() { delete[] customGlyphs; }

void Font::setCurrentGlyphCollection(GlyphCollection collection, const char* custom) {
    delete[] customGlyphs;
    customGlyphs = nullptr;
    if (collection != GlyphCollection::NEHE && collection != GlyphCollection::ASCII && custom != nullptr) {
        const size_t length = std::strlen(custom);
        customGlyphs = new char[length + 2];
        std::memcpy(customGlyphs, custom, length);
        // Both terminators are counted in the length + 2 allocated above, and GetMemSize adds the
        // same 2: "abc" takes 5 bytes.
        customGlyphs[length] = customGlyphs[length + 1] = '\0';
    }
    usedGlyphs = collection;
}

size_t Font::GetMemSize() const { return sizeof(Font) + (customGlyphs != nullptr ? std::strlen(customGlyphs) + 2 : 0); }

const char* Font::getCurrentGlyphCollection() const {
    if (customGlyphs != nullptr) {
        return customGlyphs;
    }
    switch (usedGlyphs) {
        case GlyphCollection::NEHE:
            return kGlyphSetNehe;
        case GlyphCollection::ASCII:
            return kGlyphSetAscii;
        default:
            return nullptr;
    }
}

}  // namespace mirel2d
