/*
 * Builds a node tree from a parsed TMX map. Both init methods reset the content size, obtain a
 * TMXMapInfo and pass it to buildWithMapInfo, which copies the map-wide data and makes one child
 * for each visible layer that can be created. For each of them a single tileset is chosen from the
 * GIDs its cells hold.
 */
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/tmx_layer.h"
#include "engine/mirel2d/mirel/nodes/tmx_object_group.h"
#include "engine/mirel2d/mirel/nodes/tmx_xml_parser.h"

namespace mirel2d {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    // The lambda runs the init on the new map; the nothrow new can yield null, which goes to the
    // helper as it is.
    return autoreleasedIfInitialised(new (std::nothrow) TMXTiledMap(),
                                     [&](TMXTiledMap* map) { return map->initWithTMXFile(tmxFile); });
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return autoreleasedIfInitialised(new (std::nothrow) TMXTiledMap(),
                                     [&](TMXTiledMap* map) { return map->initWithXML(tmxString, resourcePath); });
}

std::string TMXTiledMap::getDescription() const {
    return formatText("<TMXTiledMap | Tag = %d, Layers = %d", static_cast<int>(tag), static_cast<int>(children.size()));
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    // Must precede the build, which only ever enlarges the content size to fit its layers.
    setContentSize(Size(0.0f, 0.0f));
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    if (mapInfo == nullptr) {
        return false;
    }
    buildWithMapInfo(mapInfo);
    return true;
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    setContentSize(Size(0.0f, 0.0f));
    TMXMapInfo* mapInfo = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (mapInfo == nullptr) {
        return false;
    }
    buildWithMapInfo(mapInfo);
    return true;
}

// The map info is autoreleased, so whatever has to outlive it is copied into the map here, before
// the layers are made.
void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) {
    mapSize = mapInfo->getMapSize();
    tileSize = mapInfo->getTileSize();
    mapOrientation = mapInfo->getOrientation();
    objectGroups = mapInfo->getObjectGroups();
    properties = mapInfo->getProperties();
    tileProperties = mapInfo->getTileProperties();
    int32_t index = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        if (!layerInfo->visible) {
            continue;
        }
        TMXLayer* layer = parseLayer(layerInfo, mapInfo);
        if (layer == nullptr) {
            continue;
        }
        addChild(layer, index, index);
        const Size& layerSize = layer->getContentSize();
        setContentSize(
            Size(std::max(contentSize.width, layerSize.width), std::max(contentSize.height, layerSize.height)));
        // Advanced only for a layer that was added, so Z order and tags have no gaps: visible,
        // hidden, visible gives 0 and 1.
        ++index;
    }
}

TMXLayer* TMXTiledMap::parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    TMXLayer* layer = TMXLayer::create(tilesetForLayer(layerInfo, mapInfo), layerInfo, mapInfo);
    if (layer == nullptr) {
        return nullptr;
    }
    // From here the info's destructor no longer frees the cells. It is cleared only after creation
    // succeeded, so a failed layer leaves them with the info.
    layerInfo->ownTiles = false;
    layer->setupTiles();
    return layer;
}

// The last tileset whose first GID some non-empty cell reaches: the same choice as scanning the
// cells once per tileset, made in one pass.
TMXTilesetInfo* TMXTiledMap::tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    const int64_t cells = layerInfo->tiles == nullptr ? 0 : std::max<int64_t>(layerInfo->cellCount(), 0);
    bool anyTile = false;
    uint32_t highest = 0;
    for (int64_t i = 0; i < cells; ++i) {
        const uint32_t gid = layerInfo->tiles[i];
        // Zero is the empty cell. The flip flags sit in the top bits and would make any flipped
        // tile look like a huge GID, so they are masked off.
        if (gid != 0) {
            anyTile = true;
            highest = std::max(highest, gid & kTMXFlippedMask);
        }
    }
    const Vector<TMXTilesetInfo*>& tilesets = mapInfo->getTilesets();
    // Goes from the last tileset to the first. With first GIDs 1, 101 and 201 and a highest GID of
    // 150, 201 is too high and the tileset starting at 101 is returned.
    for (auto it = tilesets.end(); anyTile && it != tilesets.begin();) {
        --it;
        if (static_cast<int64_t>(highest) >= (*it)->firstGid) {
            return *it;
        }
    }
    logWithLevel(0, "mirel2d: Warning: TMX Layer '%s' has no tiles", layerInfo->name.c_str());
    return nullptr;
}

}  // namespace mirel2d
