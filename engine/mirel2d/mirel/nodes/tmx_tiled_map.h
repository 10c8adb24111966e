/*
 * Declares the map node and the data it keeps after parsing. The static creators construct the
 * node and run the matching init method, which fills the private fields through buildWithMapInfo;
 * the getters then give read access to them.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/tmx_object_group.h"

namespace mirel2d {

class TMXLayer;
class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;

// A TMX map: one TMXLayer child per visible layer (Z order and tag its index among them), the
// map's object groups and properties.
class TMXTiledMap : public Node {
public:
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    ~TMXTiledMap() override = default;

    size_t GetMemSize() const override { return sizeof(*this); }
    std::string getDescription() const override;
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    const Size& getMapSize() const { return mapSize; }
    const Size& getTileSize() const { return tileSize; }
    // One of the TMXOrientation values.
    int32_t getMapOrientation() const { return mapOrientation; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return objectGroups; }
    const ValueMap& getProperties() const { return properties; }
    // Keyed by GID, that is the tileset's first GID plus the tile's id within it.
    const ValueMapIntKey& getTileProperties() const { return tileProperties; }

protected:
    // Protected, so outside code gets its maps from the creators, already initialised.
    TMXTiledMap() = default;

private:
    void buildWithMapInfo(TMXMapInfo* mapInfo);
    TMXLayer* parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    // Counted in tiles, whereas tileSize is the size of one tile as the file gives it, with no
    // content scale applied.
    Size mapSize;
    Size tileSize;
    int32_t mapOrientation = 0;
    Vector<TMXObjectGroup*> objectGroups;
    ValueMap properties;
    ValueMapIntKey tileProperties;
};

}  // namespace mirel2d
