#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {

// One letter of a bitmap font's description, in pixels of its image.
struct BMFontDef {
    uint32_t charID = 0;
    Rect rect;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct BMFontPadding {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A bitmap font's description ("FNTfile"), text or binary ("BMF"), kept by file name in a
// process-wide cache. Letters keep the order they were read in; of two with one code the later is
// the one found. Main thread only.
class BMFontConfiguration : public Ref {
public:
    // The cached configuration of the file name, or one read and cached now; null when the file
    // cannot be read or parsed.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Releases every cached configuration (the director's purge and reset).
    static void removeFNTCache();

    ~BMFontConfiguration() override;

    const std::vector<BMFontDef>& getFontDefs() const { return fontDefs; }
    const BMFontDef* findFontDef(uint32_t charID) const;
    // 0 when the pair has none.
    int32_t getKerning(uint32_t first, uint32_t second) const;
    bool hasKerning() const { return !kerningDictionary.empty(); }
    int32_t getCommonHeight() const { return commonHeight; }
    const BMFontPadding& getPadding() const { return padding; }
    const std::string& getAtlasName() const { return atlasName; }
    const std::set<uint32_t>& getCharacterSet() const { return characterSet; }

private:
    BMFontConfiguration() = default;
    bool initWithFNTfile(const std::string& fntFile);
    bool parseText(const std::string& text, const std::string& fntFile);
    bool parseBinary(const unsigned char* bytes, size_t size, const std::string& fntFile);
    void addFontDef(const BMFontDef& definition);
    void addKerning(uint32_t first, uint32_t second, int32_t amount);

    std::vector<BMFontDef> fontDefs;
    std::unordered_map<uint32_t, size_t> fontDefIndex;
    int32_t commonHeight = 0;
    BMFontPadding padding;
    std::string atlasName;
    std::unordered_map<uint32_t, int32_t> kerningDictionary;
    std::set<uint32_t> characterSet;
};

}  // namespace mirel2d
