#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/tmx_object_group.h"
#include "engine/mirel2d/mirel/platform/sax_parser.h"

namespace mirel2d {

enum {
    TMXOrientationOrtho = 0,
    TMXOrientationHex = 1,
    TMXOrientationIso = 2,
    TMXOrientationStaggered = 3,
};

enum {
    TMXPropertyNone = 0,
    TMXPropertyMap = 1,
    TMXPropertyLayer = 2,
    TMXPropertyObjectGroup = 3,
    TMXPropertyObject = 4,
    TMXPropertyTile = 5,
};

enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

enum TMXTileFlags : uint32_t {
    kTMXTileHorizontalFlag = 0x80000000,
    kTMXTileVerticalFlag = 0x40000000,
    kTMXTileDiagonalFlag = 0x20000000,
    kTMXFlipedAll = 0xE0000000,
    kTMXFlippedMask = 0x1FFFFFFF,
};

// One layer as the file gives it: its cells' GIDs (width x height, row by row, or none when the
// file's data could not give that many) and properties.
class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo() = default;
    ~TMXLayerInfo() override;
    size_t GetMemSize() const override;

    // Width x height, or -1 when the size is negative or has more cells than a layer may.
    int64_t cellCount() const;

    ValueMap properties;
    std::string name;
    Size layerSize;
    uint32_t* tiles = nullptr;
    bool visible = true;
    uint8_t opacity = 255;
    bool ownTiles = true;
    Vec2 offset;
};

// A tileset: how GIDs from its first one map to rectangles of its image.
class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;
    ~TMXTilesetInfo() override;
    size_t GetMemSize() const override { return sizeof(*this) + name.capacity() + sourceImage.capacity(); }

    // Tiles per image row; 0 when the image is narrower than one tile with its margins.
    int32_t columnCount() const;
    Rect getRectForGID(uint32_t gid) const;

    std::string name;
    int32_t firstGid = 0;
    Size tileSize;
    int32_t spacing = 0;
    int32_t margin = 0;
    std::string sourceImage;
    Size imageSize;
};

// The parse of a TMX file or text: layers, tilesets, object groups and properties. Fed by a
// SAXParser; unsupported content is logged and skipped, never fatal.
class TMXMapInfo : public Ref, public SAXDelegator {
public:
    // Nesting of external tilesets beyond this is refused (a tileset may name itself).
    static constexpr int32_t kMaxTilesetNesting = 8;
    // External tileset files read for one map: a file naming others several times would
    // otherwise fan out to that count to the power of the nesting.
    static constexpr int32_t kMaxTilesetFiles = 64;
    // Cells a layer may have: its GIDs and the quads reserved for them are sized from this.
    static constexpr int64_t kMaxLayerCells = int64_t{1} << 18;
    // Cells all layers of a map may have together (many small compressed layers expand).
    static constexpr int64_t kMaxMapCells = int64_t{1} << 20;
    // Bytes a layer's compressed data may inflate to past its cells' GIDs.
    static constexpr size_t kInflateMargin = 4096;

    static TMXMapInfo* create(const std::string& tmxFile);
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXMapInfo() = default;
    ~TMXMapInfo() override;
    size_t GetMemSize() const override { return sizeof(*this); }

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    bool parseXMLFile(const std::string& xmlFilename);
    bool parseXMLString(const std::string& xmlString);

    void startElement(void* context, const char* name, const char** attributes) override;
    void endElement(void* context, const char* name) override;
    void textHandler(void* context, const char* text, int length) override;

    int32_t getOrientation() const { return orientation; }
    const Size& getMapSize() const { return mapSize; }
    const Size& getTileSize() const { return tileSize; }
    Vector<TMXLayerInfo*>& getLayers() { return layers; }
    Vector<TMXTilesetInfo*>& getTilesets() { return tilesets; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return objectGroups; }
    ValueMap& getProperties() { return properties; }
    ValueMapIntKey& getTileProperties() { return tileProperties; }
    const std::string& getTMXFileName() const { return tmxFileName; }
    const std::string& getResources() const { return resources; }

private:
    void internalInit(const std::string& tmxFileName, const std::string& resourcePath);
    void startTileset(const ValueMap& attributes);
    void startTile(const ValueMap& attributes);
    void startLayer(const ValueMap& attributes);
    void startData(const ValueMap& attributes);
    void startObject(const ValueMap& attributes);
    void startProperty(const ValueMap& attributes);
    void startPoints(const ValueMap& attributes, const char* key);
    void endData();
    // The layer whose data is being read, with its cell count, when its cells fit the layer's and
    // the map's budgets (they are counted then); null, with a log line for a layer too large.
    TMXLayerInfo* claimCellsOfLastLayer(int64_t* cells);
    // The directory of the TMX file with a trailing "/", or the resource path's form.
    std::string besideMap(const std::string& relative) const;

    int32_t orientation = TMXOrientationOrtho;
    Size mapSize;
    Size tileSize;
    Vector<TMXLayerInfo*> layers;
    Vector<TMXTilesetInfo*> tilesets;
    Vector<TMXObjectGroup*> objectGroups;
    int32_t parentElement = TMXPropertyNone;
    uint32_t parentGID = 0;
    int32_t layerAttribs = TMXLayerAttribNone;
    bool storingCharacters = false;
    ValueMap properties;
    int32_t xmlTileIndex = 0;
    std::string tmxFileName;
    std::string resources;
    std::string currentString;
    ValueMapIntKey tileProperties;
    int32_t currentFirstGID = -1;
    bool recordFirstGID = true;
    int32_t tilesetNesting = 0;
    int32_t tilesetFilesRead = 0;
    int64_t cellsGiven = 0;
};

}  // namespace mirel2d
