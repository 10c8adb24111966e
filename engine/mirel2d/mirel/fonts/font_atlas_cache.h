#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/mirel2d/mirel/fonts/font.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

class FontAtlas;
class Texture2D;

// A TrueType label's request.
struct TTFConfig {
    std::string fontFilePath;
    int32_t fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    int32_t outlineSize = 0;
};

// The atlases labels share, by name. The map holds no reference of its own: every getter hands
// its caller one, and the last release takes the name out. Main thread only.
class FontAtlasCache {
public:
    static FontAtlas* getFontAtlasTTF(const TTFConfig& config);
    static FontAtlas* getFontAtlasFNT(const std::string& fontFile, const Vec2& imageOffset = Vec2::ZERO);
    static FontAtlas* getFontAtlasCharMap(const std::string& plistFile);
    static FontAtlas* getFontAtlasCharMap(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight,
                                          int32_t startChar);
    static FontAtlas* getFontAtlasCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar);
    // False for null or an atlas the cache did not hand out.
    static bool releaseFontAtlas(FontAtlas* atlas);

    // Each drawn frame: idle letters of every atlas down to the ratio.
    static void purgeIdleLettersOfAll(float ratio);
    // The director's purge of cached data.
    static void purgeCachedData();

    // The name an atlas of the file is cached under.
    static std::string generateFontName(const std::string& fontFileName, int32_t size, GlyphCollection glyphs,
                                        bool distanceField);
    static const std::unordered_map<std::string, FontAtlas*>& getAtlasMap();
};

}  // namespace mirel2d
