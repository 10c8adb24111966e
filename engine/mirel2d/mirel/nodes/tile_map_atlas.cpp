/*
 * Builds one textured quad for each filled pixel of a TGA map and keeps quads and map in step when
 * a cell changes. Initialising loads the map, counts the filled cells, sizes the atlas by that
 * count, then writes the quads and records each cell's quad index under an "x,y" key. setTile
 * changes the cell's bytes and uses that key to rewrite the one quad. Both paths meet in
 * updateAtlasValueAt, which turns the red byte into texture coordinates.
 */
#include "engine/mirel2d/mirel/nodes/tile_map_atlas.h"

#include <cmath>
#include <sstream>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/tga_image.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

namespace {

// A whole coordinate prints without decimals, so 3.0f gives "3" and matches the std::to_string
// keys of updateAtlasValues. Under the kMaxCells limit a coordinate has at most six digits, which
// the stream's default precision prints in full.
std::string streamed(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

TileMapAtlas* TileMapAtlas::create(const std::string& tile, const std::string& mapFile, int32_t tileWidth,
                                   int32_t tileHeight) {
    auto* atlas = new TileMapAtlas();
    if (!atlas->initWithTileFile(tile, mapFile, tileWidth, tileHeight)) {
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

TileMapAtlas::~TileMapAtlas() { releaseMap(); }

bool TileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int32_t tileWidth,
                                    int32_t tileHeight) {
    // Loaded before the base class is initialised, because the atlas capacity passed there is the
    // number of filled cells.
    loadTGAfile(mapFile);
    if (tgaInfo == nullptr || tgaInfo->status != 0 || (tgaInfo->pixelDepth != 24 && tgaInfo->pixelDepth != 32)) {
        logWithLevel(0, "mirel2d: TileMapAtlas: %s is not a readable map of 24 or 32 bits", mapFile.c_str());
        releaseMap();
        return false;
    }
    // Multiplied in 64 bits so the product cannot wrap before the test. A map of 512 by 512 is
    // exactly at the limit and passes; 513 by 512 fails.
    if (int64_t{tgaInfo->width} * tgaInfo->height > kMaxCells) {
        logWithLevel(0, "mirel2d: TileMapAtlas: %s has more than %lld cells", mapFile.c_str(),
                     static_cast<long long>(kMaxCells));
        releaseMap();
        return false;
    }
    calculateItemsToRender();
    if (!AtlasNode::initWithTileFile(tile, tileWidth, tileHeight, itemsToRender)) {
        // The map stays loaded here; the destructor releases it when create deletes the node.
        return false;
    }
    updateAtlasValues();
    setContentSize(
        Size(static_cast<float>(tgaInfo->width * itemWidth), static_cast<float>(tgaInfo->height * itemHeight)));
    return true;
}

void TileMapAtlas::loadTGAfile(const std::string& file) {
    // Releases the previous map first, so loading again does not leak it.
    releaseMap();
    FileUtils* files = FileUtils::getInstance();
    tgaInfo = files != nullptr ? loadTga(files->fullPathForFilename(file)) : nullptr;
}

unsigned char* TileMapAtlas::cellAt(const Vec2& position) const {
    // The negated comparisons also refuse NaN, which a plain "less than zero" test would let
    // through.
    if (tgaInfo == nullptr || tgaInfo->imageData == nullptr || !(position.x >= 0.0f) || !(position.y >= 0.0f) ||
        position.x >= tgaInfo->width || position.y >= tgaInfo->height) {
        return nullptr;
    }
    // Cells lie row by row. In a map 10 wide, cell (3, 2) is number 23, at byte 92 with 32 bits a
    // pixel. Cell numbers stay within 2^18, which a float holds exactly.
    const auto index = static_cast<size_t>(static_cast<float>(tgaInfo->width) * position.y + position.x);
    return tgaInfo->imageData + index * (tgaInfo->pixelDepth / 8u);
}

// Needs a loaded map, since it reads tgaInfo without a check.
void TileMapAtlas::calculateItemsToRender() {
    itemsToRender = 0;
    for (int32_t x = 0; x < tgaInfo->width; ++x) {
        for (int32_t y = 0; y < tgaInfo->height; ++y) {
            const unsigned char* cell = cellAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (cell[0] != 0) {
                ++itemsToRender;
            }
        }
    }
}

void TileMapAtlas::updateAtlasValues() {
    if (tgaInfo == nullptr) {
        return;
    }
    int32_t total = 0;
    for (int32_t x = 0; x < tgaInfo->width; ++x) {
        // The bound on total keeps the indices within the count the atlas was sized for. In a 2 by
        // 2 map with only (0, 0) empty, (0, 1) gets quad 0, (1, 0) quad 1 and (1, 1) quad 2.
        for (int32_t y = 0; y < tgaInfo->height && total < itemsToRender; ++y) {
            const unsigned char* cell = cellAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (cell[0] != 0) {
                updateAtlasValueAt(Vec2(static_cast<float>(x), static_cast<float>(y)),
                                   Color3B(cell[0], cell[1], cell[2]), total);
                positionToAtlasIndex[std::to_string(x) + "," + std::to_string(y)] = Value(total);
                ++total;
            }
        }
    }
}

void TileMapAtlas::updateAtlasValueAt(const Vec2& position, const Color3B& value, int32_t index) {
    // A texture narrower than one tile has no cell for any value: nothing is drawn for it.
    if (itemsPerRow <= 0 || textureAtlas == nullptr || index < 0 || index >= textureAtlas->getCapacity()) {
        return;
    }
    const auto x = static_cast<int32_t>(position.x);
    const auto y = static_cast<int32_t>(position.y);
    // With 8 tiles a row, red 10 is column 2 of row 1.
    const int32_t column = value.r % itemsPerRow;
    const int32_t row = value.r / itemsPerRow;
    const Texture2D* texture = textureAtlas->getTexture();
    const auto textureWidth = static_cast<float>(texture->getPixelsWide());
    const auto textureHeight = static_cast<float>(texture->getPixelsHigh());
    // Tile sizes are in points and the texture is measured in pixels, hence the scale. At scale 1,
    // column 2 of 32-pixel tiles in a texture 256 wide spans 0.25 to 0.375.
    const float scale = currentDirectorFacts().contentScaleFactor;
    const float cellWidth = static_cast<float>(itemWidth) * scale;
    const float cellHeight = static_cast<float>(itemHeight) * scale;
    const float left = static_cast<float>(column) * cellWidth / textureWidth;
    const float right = left + cellWidth / textureWidth;
    const float top = static_cast<float>(row) * cellHeight / textureHeight;
    const float bottom = top + cellHeight / textureHeight;

    V3F_C4B_T2F_Quad& quad = textureAtlas->getQuads()[index];
    quad.tl.texCoords = {left, top};
    quad.tr.texCoords = {right, top};
    quad.bl.texCoords = {left, bottom};
    quad.br.texCoords = {right, bottom};
    // Map row 0 is drawn at the bottom and rows go up with y, while texture rows count down from
    // the top.
    quad.bl.vertices = Vec3(static_cast<float>(x * itemWidth), static_cast<float>(y * itemHeight), 0.0f);
    quad.br.vertices = Vec3(static_cast<float>((x + 1) * itemWidth), static_cast<float>(y * itemHeight), 0.0f);
    quad.tl.vertices = Vec3(static_cast<float>(x * itemWidth), static_cast<float>((y + 1) * itemHeight), 0.0f);
    quad.tr.vertices = Vec3(static_cast<float>((x + 1) * itemWidth), static_cast<float>((y + 1) * itemHeight), 0.0f);
    const Color3B& color = getDisplayedColor();
    const Color4B corner(color.r, color.g, color.b, getDisplayedOpacity());
    quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = corner;
    textureAtlas->setDirty(true);
    // The count only grows, to cover this index: with 3 quads in use, index 5 adds 3, and
    // rewriting index 1 adds none.
    if (index + 1 > textureAtlas->getTotalQuads()) {
        textureAtlas->increaseTotalQuadsWith(index + 1 - textureAtlas->getTotalQuads());
    }
}

Color3B TileMapAtlas::getTileAt(const Vec2& position) const {
    const unsigned char* cell = cellAt(position);
    return cell != nullptr ? Color3B(cell[0], cell[1], cell[2]) : Color3B(0, 0, 0);
}

void TileMapAtlas::setTile(const Color3B& tile, const Vec2& position) {
    unsigned char* cell = cellAt(position);
    if (cell == nullptr) {
        logWithLevel(0, "mirel2d: TileMapAtlas: (%g, %g) is outside the map", static_cast<double>(position.x),
                     static_cast<double>(position.y));
        return;
    }
    // An empty cell got no quad when the map was built, so there is none to rewrite.
    if (cell[0] == 0) {
        logWithLevel(0, "mirel2d: Value.r must be non 0.");
        return;
    }
    cell[0] = tile.r;
    cell[1] = tile.g;
    cell[2] = tile.b;
    const std::string key = streamed(position.x) + "," + streamed(position.y);
    const int32_t index = positionToAtlasIndex[key].asInt();
    updateAtlasValueAt(position, tile, index);
}

void TileMapAtlas::releaseMap() {
    destroyTga(tgaInfo);
    // Cleared so a later release does not pass on a freed map; getTileAt then answers black and
    // updateAtlasValues returns early.
    tgaInfo = nullptr;
}

}  // namespace mirel2d
