/*
 * Shares font atlases between labels by keying each on a string that spells out what it was built
 * from. A getter turns its arguments into that name and hands it, with a callback that can build
 * the font, to one lookup, which retains a stored atlas or makes and stores a new one. The map
 * keeps bare pointers, so releaseFontAtlas must take an entry out before the last reference goes.
 */
#include "engine/mirel2d/mirel/fonts/font_atlas_cache.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_char_map.h"
#include "engine/mirel2d/mirel/fonts/font_fnt.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

constexpr float kDistanceFieldBaseSize = 50.0f;

std::unordered_map<std::string, FontAtlas*>& atlasMap() {
    static std::unordered_map<std::string, FontAtlas*> atlases;
    return atlases;
}

// The cached atlas of the name with one more reference, or the one the font makes, stored.
FontAtlas* cachedOrMade(const std::string& name, const std::function<Font*()>& makeFont) {
    auto found = atlasMap().find(name);
    if (found != atlasMap().end()) {
        found->second->retain();
        return found->second;
    }
    // Runs on a miss alone. The getters' lambdas capture by reference, which holds because they
    // are called before this function returns.
    Font* font = makeFont();
    FontAtlas* atlas = font != nullptr ? font->createFontAtlas() : nullptr;
    // A failure is not stored, so the next request for the name tries again and the purge loops
    // need no null check.
    if (atlas != nullptr) {
        atlasMap()[name] = atlas;
    }
    return atlas;
}

const char* collectionName(GlyphCollection glyphs) {
    switch (glyphs) {
        case GlyphCollection::DYNAMIC:
            return "_DYNAMIC_";
        case GlyphCollection::NEHE:
            return "_NEHE_";
        case GlyphCollection::ASCII:
            return "_ASCII_";
        case GlyphCollection::CUSTOM:
            return "_CUSTOM_";
    }
    return "";
}

}  // namespace

std::string FontAtlasCache::generateFontName(const std::string& fontFileName, int32_t size, GlyphCollection glyphs,
                                             bool distanceField) {
    // For example "a.ttf", 24 and DYNAMIC give "a.ttf_DYNAMIC_24". A distance field of size 25 is
    // "a.ttf_DYNAMIC_df25", so it is not taken for the plain atlas of that size.
    return fontFileName + collectionName(glyphs) + (distanceField ? "df" : "") +
           std::to_string(static_cast<uint32_t>(size));
}

FontAtlas* FontAtlasCache::getFontAtlasTTF(const TTFConfig& config) {
    const bool distanceField = config.outlineSize < 1 && config.distanceFieldEnabled;
    // A distance field ignores the requested size, so labels of different sizes share one atlas.
    // The base is divided by the content scale because FontFreeType multiplies by it again: at a
    // scale of 2 the size is 25 and the face opens at 50 pixels; at 3 it is cut to 16, which gives
    // 48.
    const int32_t size = distanceField
                             ? static_cast<int32_t>(kDistanceFieldBaseSize / currentDirectorFacts().contentScaleFactor)
                             : config.fontSize;
    const std::string name = generateFontName(config.fontFilePath, size, GlyphCollection::DYNAMIC, distanceField) +
                             "_outline_" + std::to_string(config.outlineSize);
    return cachedOrMade(name, [&]() -> Font* {
        return FontFreeType::create(config.fontFilePath, size, config.glyphs, config.customGlyphs, distanceField,
                                    static_cast<float>(config.outlineSize));
    });
}

FontAtlas* FontAtlasCache::getFontAtlasFNT(const std::string& fontFile, const Vec2& imageOffset) {
    return cachedOrMade(generateFontName(fontFile, 0, GlyphCollection::CUSTOM, false),
                        [&]() -> Font* { return FontFNT::create(fontFile, imageOffset); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(const std::string& plistFile) {
    return cachedOrMade(generateFontName(plistFile, 0, GlyphCollection::CUSTOM, false),
                        [&]() -> Font* { return FontCharMap::create(plistFile); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight,
                                               int32_t startChar) {
    // The whole name, however long: two long names must not share an atlas.
    const std::string key = "name:" + imageFile + "_" + std::to_string(itemWidth) + "_" + std::to_string(itemHeight) +
                            "_" + std::to_string(startChar);
    // Cells of 16 x 24 in "digits.png" from code 48 are stored as
    // "name:digits.png_16_24_48_CUSTOM_0".
    return cachedOrMade(generateFontName(key, 0, GlyphCollection::CUSTOM, false),
                        [&]() -> Font* { return FontCharMap::create(imageFile, itemWidth, itemHeight, startChar); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight,
                                               int32_t startChar) {
    char address[32];
    // The key uses the address of the renderer's texture, not of the Texture2D. A null texture
    // gets a name too, but FontCharMap::create then returns null and nothing is stored.
    std::snprintf(address, sizeof(address), "%p",
                  texture != nullptr ? static_cast<void*>(texture->getHalTexture().get()) : nullptr);
    const std::string key = std::string("name:") + address + "_" + std::to_string(itemWidth) + "_" +
                            std::to_string(itemHeight) + "_" + std::to_string(startChar);
    return cachedOrMade(generateFontName(key, 0, GlyphCollection::CUSTOM, false),
                        [&]() -> Font* { return FontCharMap::create(texture, itemWidth, itemHeight, startChar); });
}

bool FontAtlasCache::releaseFontAtlas(FontAtlas* atlas) {
    if (atlas == nullptr) {
        return false;
    }
    for (auto entry = atlasMap().begin(); entry != atlasMap().end(); ++entry) {
        if (entry->second == atlas) {
            // At a count of 1 the release below destroys the atlas, so the entry goes first, or
            // the map would keep a dangling pointer. Erasing invalidates the iterator, which is
            // why the loop is left at once.
            if (atlas->getReferenceCount() == 1) {
                atlasMap().erase(entry);
            }
            atlas->release();
            return true;
        }
    }
    return false;
}

void FontAtlasCache::purgeIdleLettersOfAll(float ratio) {
    // This walks the live map, not a copy, so purgeIdleLetters must not add or remove cached
    // atlases.
    for (auto& [name, atlas] : atlasMap()) {
        atlas->purgeIdleLetters(ratio);
    }
}

void FontAtlasCache::purgeCachedData() {
    // The labels told of a purge give their atlases back and take them again: the map may change
    // under the loop, so it runs over a held copy.
    std::vector<FontAtlas*> atlases;
    atlases.reserve(atlasMap().size());
    for (auto& [name, atlas] : atlasMap()) {
        atlas->retain();
        atlases.push_back(atlas);
    }
    for (FontAtlas* atlas : atlases) {
        atlas->purgeTexturesAtlas();
        atlas->release();
    }
}

const std::unordered_map<std::string, FontAtlas*>& FontAtlasCache::getAtlasMap() { return atlasMap(); }

}  // namespace mirel2d
