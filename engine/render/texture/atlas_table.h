#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

// Where a packed texture lies: its atlas and its rectangle in fractions of the atlas side.
struct AtlasSubTexture {
    int32_t atlas = 0;
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float h = 1.0f;
};

// A source file of an atlas and the pixels it covers (x0, y0 inclusive, x1, y1 exclusive).
struct AtlasSource {
    std::string file;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
};

// The texture atlas table: the square atlases with the sources they are composed of, and the placement of each
// packed texture by its id and group. Lookups try the active groups in order; until they are set, every group
// of the table is active in file order.
class AtlasTable {
public:
    // The id of a normalised path: the standard CRC-32 of its bytes.
    static uint32_t TextureId(std::string_view normalized);

    // Reads the document's TextureAtlas and SubTextures elements; false (and an empty table) when the table is
    // unusable: no atlas, no folder, a count below 1 or other than the atlases listed, a side below 1 or above 16384,
    // no groups.
    bool Load(utils::IXmlDoc& document);
    void Clear();
    bool IsLoaded() const { return count > 0; }

    // The placement in the first active group that has the id, or null.
    const AtlasSubTexture* Find(uint32_t textureId) const;
    // Group names in lookup order.
    void SetActiveGroups(const std::vector<std::string>& names);

    int32_t GetCount() const { return count; }
    const std::string& GetFolder() const { return folder; }
    int32_t GetSide(uint32_t atlas) const { return sides[atlas]; }
    const std::vector<AtlasSource>& GetSources(uint32_t atlas) const { return sources[atlas]; }

private:
    bool ReadAtlases(utils::IXmlDoc& document);
    bool ReadGroups(utils::IXmlDoc& document);

    int32_t count = 0;
    std::string folder;
    std::vector<int32_t> sides;
    std::vector<std::vector<AtlasSource>> sources;
    std::map<std::pair<uint32_t, uint32_t>, AtlasSubTexture> placements;
    std::vector<uint32_t> groupsInFile;
    std::vector<uint32_t> activeGroups;
    bool activeGroupsSet = false;
};

}  // namespace zubo::render
