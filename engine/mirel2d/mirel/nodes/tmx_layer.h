#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/c_array.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"

namespace mirel2d {

class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;

// One map layer drawn as a sprite batch: each non-empty cell is a quad cut from the tileset's
// texture. The layer owns its GIDs and retains its tileset; a layer whose file gave no tiles or
// no tileset draws nothing.
class TMXLayer : public SpriteBatchNode {
public:
    static TMXLayer* create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    ~TMXLayer() override;

    size_t GetMemSize() const override;
    std::string getDescription() const override;
    bool initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    void setupTiles();

    // Tiles are added by the layer alone.
    using SpriteBatchNode::addChild;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    // In points.
    Vec2 getPositionAt(const Vec2& cell) const;
    // A NONE value when absent.
    Value getProperty(const std::string& name) const;

    const std::string& getLayerName() const { return layerName; }
    const Size& getLayerSize() const { return layerSize; }
    const Size& getMapTileSize() const { return mapTileSize; }
    int32_t getLayerOrientation() const { return layerOrientation; }
    const ValueMap& getProperties() const { return properties; }
    TMXTilesetInfo* getTileSet() const { return tileset; }
    const uint32_t* getTiles() const { return tiles; }
    int32_t getVertexZValue() const { return vertexZValue; }
    bool isUseAutomaticVertexZ() const { return useAutomaticVertexZ; }
    const ccCArray* getAtlasIndexArray() const { return atlasIndexArray; }

protected:
    TMXLayer() = default;

private:
    Vec2 calculateLayerOffset(const Vec2& offset) const;
    void parseInternalProperties();
    void appendTileForGID(uint32_t gid, const Vec2& cell);
    Sprite* reusedTileWithRect(const Rect& rect);
    void setupTileSprite(Sprite* sprite, const Vec2& cell, uint32_t gid);
    int32_t vertexZForPos(const Vec2& cell) const;

    std::string layerName;
    uint8_t opacity = 255;
    int32_t vertexZValue = 0;
    bool useAutomaticVertexZ = false;
    Sprite* reusedTile = nullptr;
    ccCArray* atlasIndexArray = nullptr;
    float contentScaleFactor = 1.0f;
    Size layerSize;
    Size mapTileSize;
    uint32_t* tiles = nullptr;
    TMXTilesetInfo* tileset = nullptr;
    int32_t layerOrientation = 0;
    ValueMap properties;
};

}  // namespace mirel2d
