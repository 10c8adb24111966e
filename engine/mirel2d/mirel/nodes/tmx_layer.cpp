/*
 * Turns a layer's array of GIDs into quads of one sprite batch, for four map orientations.
 * initWithTilesetInfo takes over the layer's data and computes its offset and size; setupTiles
 * then walks the cells row by row and appends a quad for each GID that the tileset can draw. One
 * sprite is set up anew for each tile and serves only to produce its quad. atlasIndexArray runs
 * parallel to the quads and holds the cell number of each, which lets removeChild find the GID to
 * clear.
 */
#include "engine/mirel2d/mirel/nodes/tmx_layer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/tmx_xml_parser.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return autoreleasedIfInitialised(new (std::nothrow) TMXLayer(), [&](TMXLayer* layer) {
        return layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo);
    });
}

TMXLayer::~TMXLayer() {
    if (tileset != nullptr) {
        tileset->release();
    }
    if (reusedTile != nullptr) {
        reusedTile->release();
    }
    if (atlasIndexArray != nullptr) {
        ccCArrayFree(atlasIndexArray);
    }
    // The array must come from malloc or its kin. After an initialisation that failed early it is
    // still null, which std::free accepts.
    std::free(tiles);
}

size_t TMXLayer::GetMemSize() const {
    // Counts the GIDs alone beside the object: 100 by 50 cells add 20000 bytes.
    size_t cells = static_cast<size_t>(layerSize.width) * static_cast<size_t>(layerSize.height);
    return sizeof(*this) + (tiles == nullptr ? 0 : cells * sizeof(uint32_t));
}

std::string TMXLayer::getDescription() const {
    return formatText("<TMXLayer | tag = %d, size = %d,%d>", static_cast<int>(tag), static_cast<int>(mapTileSize.width),
                      static_cast<int>(mapTileSize.height));
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    // Room only for cells the file gave: a layer without tiles reserves nothing for its size.
    const int64_t cells = layerInfo->tiles == nullptr ? 0 : std::max<int64_t>(layerInfo->cellCount(), 0);
    // Starts with room for about a third of the cells: 100 cells give 36. The added 1 keeps the
    // capacity above zero for a layer without tiles.
    const auto capacity = static_cast<ssize_t>(static_cast<float>(cells) * 0.35f + 1.0f);
    Texture2D* texture = nullptr;
    if (tilesetInfo != nullptr) {
        texture = Director::getInstance()->getTextureCache()->addImage(tilesetInfo->sourceImage);
    }
    if (!SpriteBatchNode::initWithTexture(texture, capacity)) {
        return false;
    }
    layerName = layerInfo->name;
    layerSize = layerInfo->layerSize;
    tiles = layerInfo->tiles;
    opacity = layerInfo->opacity;
    properties = layerInfo->properties;
    // Read before the position and the content size, which are both divided by it to turn pixels
    // into points.
    contentScaleFactor = currentDirectorFacts().contentScaleFactor;
    tileset = tilesetInfo;
    if (tileset != nullptr) {
        // Kept because every tile appended later reads the tileset; the destructor gives it back.
        tileset->retain();
    }
    mapTileSize = mapInfo->getTileSize();
    layerOrientation = mapInfo->getOrientation();
    // calculateLayerOffset reads mapTileSize and layerOrientation, so both must be set by now.
    setPosition(calculateLayerOffset(layerInfo->offset) / contentScaleFactor);
    atlasIndexArray = ccCArrayNew(static_cast<ptrdiff_t>(cells));
    setContentSize(Size(layerSize.width * mapTileSize.width / contentScaleFactor,
                        layerSize.height * mapTileSize.height / contentScaleFactor));
    vertexZValue = 0;
    useAutomaticVertexZ = false;
    return true;
}

// Turns an offset in tiles into pixels. Map rows count downwards and node positions upwards, hence
// the minus signs: an orthogonal offset of (2, 3) with tiles of 32 gives (64, -96).
Vec2 TMXLayer::calculateLayerOffset(const Vec2& offset) const {
    const float w = mapTileSize.width;
    const float h = mapTileSize.height;
    switch (layerOrientation) {
        case TMXOrientationOrtho:
            return Vec2(offset.x * w, -offset.y * h);
        case TMXOrientationIso:
            // With tiles of 64 by 32, one step in x moves the layer by (32, -16) and one step in y
            // by (-32, -16).
            return Vec2(w / 2 * (offset.x - offset.y), h / 2 * (-offset.x - offset.y));
        case TMXOrientationStaggered: {
            // Staggered rows are half a tile high apart and odd ones sit half a tile to the right:
            // offset (0, 3) with tiles of 64 by 32 gives (32, -48).
            const float diff = static_cast<int64_t>(std::fabs(offset.y)) % 2 == 1 ? w / 2 : 0.0f;
            return Vec2(offset.x * w + diff, offset.y * h * -0.5f);
        }
        default:
            return Vec2::ZERO;
    }
}

void TMXLayer::setupTiles() {
    Texture2D* texture = getTexture();
    if (tileset == nullptr || texture == nullptr) {
        logWithLevel(0, "mirel2d: TMX Layer '%s' has no tileset image: it stays empty", layerName.c_str());
        return;
    }
    if (tiles == nullptr) {
        logWithLevel(0, "mirel2d: TMX Layer '%s' has no tile data: it stays empty", layerName.c_str());
        return;
    }
    // Set from the loaded texture before any tile rectangle is cut from the image.
    tileset->imageSize = texture->getContentSizeInPixels();
    texture->setAliasTexParameters();
    // Must come before the loop, because each tile takes its depth from the values set here.
    parseInternalProperties();
    const auto width = static_cast<int64_t>(layerSize.width);
    const auto height = static_cast<int64_t>(layerSize.height);
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            // The GID still carries its flip flags in the high bits; appendTileForGID and
            // setupTileSprite take them apart.
            const uint32_t gid = tiles[x + y * width];
            if (gid != 0) {
                appendTileForGID(gid, Vec2(static_cast<float>(x), static_cast<float>(y)));
            }
        }
    }
}

// The value "automatic" gives each cell a depth of its own, computed by vertexZForPos; any other
// value is read as one integer depth for the whole layer.
void TMXLayer::parseInternalProperties() {
    auto found = properties.find("cc_vertexz");
    if (found == properties.end()) {
        return;
    }
    if (found->second.asString() == "automatic") {
        useAutomaticVertexZ = true;
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColorAlphaTest"));
    } else {
        vertexZValue = found->second.asInt();
    }
}

void TMXLayer::appendTileForGID(uint32_t gid, const Vec2& cell) {
    // The flip flags are masked off before the comparison, or a flipped tile would look like a
    // huge GID. With firstGid 100, GID 57 is not in this tileset and is skipped.
    if (gid == 0 || static_cast<int64_t>(gid & kTMXFlippedMask) < tileset->firstGid) {
        return;
    }
    // A tileset image narrower than one tile gives its tiles no rectangle.
    if (tileset->columnCount() == 0) {
        return;
    }
    Rect rect = tileset->getRectForGID(gid);
    // The tileset's rectangle is in pixels and the sprite wants points: at scale 2, a tile of 64
    // pixels becomes 32 points.
    rect = Rect(rect.origin.x / contentScaleFactor, rect.origin.y / contentScaleFactor,
                rect.size.width / contentScaleFactor, rect.size.height / contentScaleFactor);
    // The cell's index in tiles, kept as a pointer-sized number: (3, 2) in a layer 10 wide is 23.
    const auto z = static_cast<intptr_t>(static_cast<int64_t>(cell.x) +
                                         static_cast<int64_t>(cell.y) * static_cast<int64_t>(layerSize.width));
    Sprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, cell, gid);
    // Quad and cell number go in at the same index, the end of the array, so entry i always
    // describes quad i.
    const ptrdiff_t index = atlasIndexArray->num;
    insertQuadFromSprite(tile, index);
    ccCArrayInsertValueAtIndex(atlasIndexArray, reinterpret_cast<void*>(z), index);
}

Sprite* TMXLayer::reusedTileWithRect(const Rect& rect) {
    if (reusedTile == nullptr) {
        reusedTile = Sprite::createWithTexture(getTexture(), rect);
        reusedTile->setBatchNode(this);
        // Retained because the sprite is used again for later tiles, beyond this call; the
        // destructor releases it.
        reusedTile->retain();
    } else {
        // Taken off the batch while its rectangle changes and put back before the quad is
        // inserted.
        reusedTile->setBatchNode(nullptr);
        reusedTile->setTextureRect(rect, false, rect.size);
        reusedTile->setBatchNode(this);
    }
    return reusedTile;
}

void TMXLayer::setupTileSprite(Sprite* sprite, const Vec2& cell, uint32_t gid) {
    sprite->setPosition(getPositionAt(cell));
    sprite->setPositionZ(static_cast<float>(vertexZForPos(cell)));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setOpacity(opacity);
    // The sprite still has the previous tile's flips and turn, so they are cleared first;
    // otherwise a plain tile after a turned one would be drawn turned.
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    sprite->setRotation(0.0f);
    if ((gid & kTMXTileDiagonalFlag) != 0) {
        // Turned about its middle, so the position moves from the corner to the centre. A quarter
        // turn swaps the sides: a tile 32 wide and 16 high is moved by (8, 16).
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size size = sprite->getContentSize();
        sprite->setPosition(Vec2(getPositionAt(cell).x + size.height / 2, getPositionAt(cell).y + size.width / 2));
        // The diagonal flag swaps the tile's axes, which a sprite can only show as a quarter turn,
        // with a mirror where needed: horizontal gives 90 degrees, vertical 270, both 90 mirrored,
        // neither 270 mirrored.
        const uint32_t flips = gid & (kTMXTileHorizontalFlag | kTMXTileVerticalFlag);
        if (flips == kTMXTileHorizontalFlag) {
            sprite->setRotation(90.0f);
        } else if (flips == kTMXTileVerticalFlag) {
            sprite->setRotation(270.0f);
        } else if (flips == (kTMXTileHorizontalFlag | kTMXTileVerticalFlag)) {
            sprite->setRotation(90.0f);
            sprite->setFlippedX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlippedX(true);
        }
    } else {
        if ((gid & kTMXTileHorizontalFlag) != 0) {
            sprite->setFlippedX(true);
        }
        if ((gid & kTMXTileVerticalFlag) != 0) {
            sprite->setFlippedY(true);
        }
    }
}

Vec2 TMXLayer::getPositionAt(const Vec2& cell) const {
    const float w = mapTileSize.width;
    const float h = mapTileSize.height;
    Vec2 at;
    switch (layerOrientation) {
        case TMXOrientationOrtho:
            // Row 0 is the top row: in a layer 10 high with tiles of 32, cell (2, 0) lands at (64,
            // 288) before the scale.
            at = Vec2(cell.x * w, (layerSize.height - cell.y - 1) * h);
            break;
        case TMXOrientationIso:
            // Cell (0, 0) is the top of the diamond: in a 10 by 10 layer with tiles of 64 by 32 it
            // lands at (288, 288). Going up in x moves right and down, going up in y left and
            // down.
            at = Vec2(w / 2 * (layerSize.width + cell.x - cell.y - 1),
                      h / 2 * (layerSize.height * 2 - cell.x - cell.y - 2));
            break;
        case TMXOrientationHex: {
            // Odd columns hang half a tile lower, and columns are three quarters of a tile apart
            // so that the hexagons interlock.
            const float down = static_cast<int64_t>(cell.x) % 2 == 1 ? h / 2 : 0.0f;
            at = Vec2(cell.x * w * 3 / 4, (layerSize.height - cell.y - 1) * h - down);
            break;
        }
        case TMXOrientationStaggered: {
            // Odd rows shift right by half a tile: cell (1, 3) in a layer 10 high with tiles of 64
            // by 32 lands at (96, 96).
            const float right = static_cast<int64_t>(cell.y) % 2 == 1 ? w / 2 : 0.0f;
            at = Vec2(cell.x * w + right, (layerSize.height - cell.y - 1) * h / 2);
            break;
        }
        default:
            break;
    }
    return at / contentScaleFactor;
}

int32_t TMXLayer::vertexZForPos(const Vec2& cell) const {
    if (!useAutomaticVertexZ) {
        return vertexZValue;
    }
    switch (layerOrientation) {
        case TMXOrientationIso: {
            const auto most = static_cast<int32_t>(layerSize.width + layerSize.height);
            // Cells further down the diamond get a higher depth value: in a 10 by 10 layer, (0, 0)
            // gets -20 and (9, 9) gets -2.
            return static_cast<int32_t>(-(static_cast<float>(most) - (cell.x + cell.y)));
        }
        case TMXOrientationOrtho:
        case TMXOrientationStaggered:
            // One depth for a whole row: in a layer 10 high, row 0 gets -10 and row 9 gets -1.
            return static_cast<int32_t>(-(layerSize.height - cell.y));
        default:
            return 0;
    }
}

Value TMXLayer::getProperty(const std::string& name) const {
    auto found = properties.find(name);
    return found == properties.end() ? Value() : found->second;
}

// Does nothing: a child from outside would bring a quad that has no entry in atlasIndexArray.
void TMXLayer::addChild(Node* /*child*/, int32_t /*localZOrder*/, int32_t /*tag*/) {}

void TMXLayer::removeChild(Node* child, bool cleanup) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // Null, a node that is no sprite and a child of another parent are all ignored.
    if (sprite == nullptr || child->getParent() != this) {
        return;
    }
    // Read before the base class removes the sprite, while the index still names its quad.
    const ptrdiff_t atlasIndex = sprite->getAtlasIndex();
    if (tiles != nullptr && atlasIndex >= 0 && atlasIndex < atlasIndexArray->num) {
        const auto cell = reinterpret_cast<intptr_t>(atlasIndexArray->arr[atlasIndex]);
        // The cell becomes empty in the GIDs too, so getTiles agrees with what is drawn. Removing
        // the entry moves the later ones down by one, to match the quads.
        tiles[cell] = 0;
        ccCArrayRemoveValueAtIndex(atlasIndexArray, atlasIndex);
    }
    SpriteBatchNode::removeChild(sprite, cleanup);
}

}  // namespace mirel2d
