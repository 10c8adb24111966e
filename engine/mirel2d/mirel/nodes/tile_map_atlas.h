#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/atlas_node.h"

namespace mirel2d {

struct TgaImage;

// A tile map kept as a TGA image of 24 or 32 bits: each pixel is a cell whose red byte picks a
// tile of the tile texture (0: empty). Quads are numbered column by column over the non-empty
// cells. A map that cannot be read, or of another depth, fails; positions outside the map are
// refused.
class TileMapAtlas : public AtlasNode {
public:
    // Cells a map may have: a run-length file of a few kilobytes can name millions of filled
    // cells, each a quad of 96 bytes.
    static constexpr int64_t kMaxCells = int64_t{1} << 18;

    static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int32_t tileWidth,
                                int32_t tileHeight);
    ~TileMapAtlas() override;

    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int32_t tileWidth, int32_t tileHeight);
    // Black (empty) outside the map or without one.
    Color3B getTileAt(const Vec2& position) const;
    // Only a cell that holds a tile takes another.
    void setTile(const Color3B& tile, const Vec2& position);
    void releaseMap();
    void updateAtlasValues() override;

    TgaImage* getTGAInfo() const { return tgaInfo; }
    const ValueMap& getPositionToAtlasIndex() const { return positionToAtlasIndex; }
    int32_t getItemsToRender() const { return itemsToRender; }

protected:
    TileMapAtlas() = default;

    void loadTGAfile(const std::string& file);
    void calculateItemsToRender();
    void updateAtlasValueAt(const Vec2& position, const Color3B& value, int32_t index);

private:
    // The first colour byte of the cell, or null outside the map.
    unsigned char* cellAt(const Vec2& position) const;

    ValueMap positionToAtlasIndex;
    int32_t itemsToRender = 0;
    TgaImage* tgaInfo = nullptr;
};

}  // namespace mirel2d
