/*
 * Turns TMX XML, from a file or a string, into layers, tilesets, object groups and property maps.
 * A SAXParser calls startElement, textHandler and endElement on the TMXMapInfo, and the handlers
 * fill the newest record of a kind, so the order of elements decides what a tile, image or
 * property belongs to. parentElement carries the current owner between callbacks, and
 * currentString gathers encoded cells until their data element closes. An external tileset is read
 * by a nested parser feeding the same object, with its first GID passed through currentFirstGID.
 */
#include "engine/mirel2d/mirel/nodes/tmx_xml_parser.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/mirel2d/mirel/base/base64.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/zip_utils.h"
#include "engine/mirel2d/mirel/nodes/tmx_object_group.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace mirel2d {
namespace {

// An absent attribute reads as the empty value.
const Value& Attribute(const ValueMap& attributes, const char* key) {
    // Static because a reference to it is returned and must outlive the call.
    static const Value kNone;
    auto found = attributes.find(key);
    return found == attributes.end() ? kNone : found->second;
}

std::string Text(const ValueMap& attributes, const char* key) {
    const Value& value = Attribute(attributes, key);
    return value.isNull() ? std::string() : value.asString();
}

// Sizes, positions and counts are multiplied and turned into integers further on: a number the map
// gives is read when it lies within the 32-bit integers (as a float, the largest float below
// 2^31), and as 0 (with a line) otherwise.
constexpr double kLargestNumber = 2147483520.0;

// Tells whether the value can be narrowed without overflow; the caller supplies the 0 that the log
// line announces. Infinities and NaN are refused, and so is 2147483600, which would fit an int32_t
// but lies above the limit.
bool NumberInRange(const char* key, const std::string& text, double value) {
    if (std::isfinite(value) && std::fabs(value) <= kLargestNumber) {
        return true;
    }
    logWithLevel(0, "mirel2d: TMXFormat: %s=\"%s\" is out of range; read as 0", key, text.c_str());
    return false;
}

float Number(const ValueMap& attributes, const char* key) {
    const Value& value = Attribute(attributes, key);
    // Attributes from the file are stored as strings, so the other branch serves an absent one.
    if (value.getType() != Value::Type::STRING) {
        return value.asFloat();
    }
    const double number = value.asDouble();
    return NumberInRange(key, value.asString(), number) ? static_cast<float>(number) : 0.0f;
}

// As the C library's atoi reads it, without its overflow.
int32_t IntegerText(const char* key, const std::string& text) {
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    const bool fits = errno != ERANGE && number >= -kLargestNumber && number <= kLargestNumber;
    // HUGE_VAL is not finite, so a number that did not fit takes the same refusal and log line as
    // the others. "12px" gives 12, and text without digits gives 0.
    return NumberInRange(key, text, fits ? static_cast<double>(number) : HUGE_VAL) ? static_cast<int32_t>(number) : 0;
}

int32_t Integer(const ValueMap& attributes, const char* key) {
    const Value& value = Attribute(attributes, key);
    return value.getType() == Value::Type::STRING ? IntegerText(key, value.asString()) : value.asInt();
}

// A point's coordinate and the integer part of its group's offset, as long as the sum is an
// integer of 32 bits.
int32_t PointCoordinate(const char* key, const std::string& text, float offset) {
    // Added as doubles, so the sum cannot overflow before it is checked. The offset is cut toward
    // zero: "10" gives 15 with an offset of 5.7 and 5 with -5.7.
    const double sum = static_cast<double>(IntegerText(key, text)) + std::trunc(static_cast<double>(offset));
    return NumberInRange(key, text, sum) ? static_cast<int32_t>(sum) : 0;
}

// The last element of a vector of records, or null.
template <typename T>
T LastOf(const Vector<T>& records) {
    return records.empty() ? nullptr : records.back();
}

// The last object of a group, or null.
ValueMap* LastObject(TMXObjectGroup* group) {
    if (group == nullptr || group->getObjects().empty() || group->getObjects().back().getType() != Value::Type::MAP) {
        return nullptr;
    }
    // Points into the group's vector, so it holds only until another object is appended there.
    return &group->getObjects().back().asValueMap();
}

}  // namespace

TMXLayerInfo::~TMXLayerInfo() {
    logWithLevel(20, "deallocing TMXLayerInfo: %p", static_cast<void*>(this));
    // TMXTiledMap::parseLayer clears ownTiles once a layer has been created from this info.
    if (ownTiles) {
        std::free(tiles);
    }
}

size_t TMXLayerInfo::GetMemSize() const {
    int64_t cells = tiles == nullptr ? 0 : cellCount();
    // cellCount can be -1, which would become a huge size_t without the clamp.
    return sizeof(*this) + name.capacity() + static_cast<size_t>(std::max<int64_t>(cells, 0)) * sizeof(uint32_t);
}

int64_t TMXLayerInfo::cellCount() const {
    // The negated form also refuses NaN. Bounding each side first keeps the casts and the product
    // in range: at most 2^18 times 2^18, or 2^36.
    if (!(layerSize.width >= 0.0f && layerSize.height >= 0.0f) ||
        layerSize.width > static_cast<float>(TMXMapInfo::kMaxLayerCells) ||
        layerSize.height > static_cast<float>(TMXMapInfo::kMaxLayerCells)) {
        return -1;
    }
    int64_t cells = static_cast<int64_t>(layerSize.width) * static_cast<int64_t>(layerSize.height);
    // 512 x 512 is exactly 2^18 and passes; 512 x 513 gives -1.
    return cells > TMXMapInfo::kMaxLayerCells ? -1 : cells;
}

TMXTilesetInfo::~TMXTilesetInfo() { logWithLevel(20, "deallocing TMXTilesetInfo: %p", static_cast<void*>(this)); }

// A row has one gap fewer than tiles, so one spacing is added to the usable width before dividing.
// An image 256 wide with tiles of 32, spacing 2 and margin 1 gives (256 - 2 + 2) / 34 = 7.5, so 7
// columns.
int32_t TMXTilesetInfo::columnCount() const {
    const float step = tileSize.width + static_cast<float>(spacing);
    if (!(step > 0.0f)) {
        return 0;
    }
    const float columns = (imageSize.width - 2.0f * static_cast<float>(margin) + static_cast<float>(spacing)) / step;
    // Refuses NaN as well, and keeps the cast below within int32_t.
    if (!(columns >= 1.0f) || columns > 1.0e9f) {
        return 0;
    }
    return static_cast<int32_t>(columns);
}

// Splits the tile's index within the tileset into column and row. With first GID 1, 7 columns, 32
// x 32 tiles, spacing 2 and margin 1, GID 10 has index 9: column 2, row 1, so the origin is (2 *
// 34 + 1, 1 * 34 + 1) = (69, 35). A GID below firstGid would wrap in the unsigned subtraction.
Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    Rect rect;
    rect.size = tileSize;
    // At least 1, because the modulo and the division below cannot take 0.
    const uint32_t columns = static_cast<uint32_t>(std::max(columnCount(), 1));
    const uint32_t n = (gid & kTMXFlippedMask) - static_cast<uint32_t>(firstGid);
    rect.origin.x =
        static_cast<float>(n % columns) * (tileSize.width + static_cast<float>(spacing)) + static_cast<float>(margin);
    rect.origin.y =
        static_cast<float>(n / columns) * (tileSize.height + static_cast<float>(spacing)) + static_cast<float>(margin);
    return rect;
}

// Returns an autoreleased object, or null when allocation or parsing fails; a caller that keeps it
// longer has to retain it.
TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    auto* info = new (std::nothrow) TMXMapInfo();
    if (info != nullptr && info->initWithTMXFile(tmxFile)) {
        info->autorelease();
        return info;
    }
    if (info != nullptr) {
        // Gives up the reference held since construction, so a failed parse is destroyed at once.
        info->release();
    }
    return nullptr;
}

// Ownership is as in create. There is no file name here, so relative paths are resolved against
// resourcePath.
TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    auto* info = new (std::nothrow) TMXMapInfo();
    if (info != nullptr && info->initWithXML(tmxString, resourcePath)) {
        info->autorelease();
        return info;
    }
    if (info != nullptr) {
        info->release();
    }
    return nullptr;
}

TMXMapInfo::~TMXMapInfo() { logWithLevel(20, "deallocing TMXMapInfo: %p", static_cast<void*>(this)); }

// Sets up the state that the callbacks share, so it has to run before parsing. Each init method
// passes one of the two arguments empty, and the matching member then keeps its value.
void TMXMapInfo::internalInit(const std::string& file, const std::string& resourcePath) {
    if (!file.empty()) {
        tmxFileName = FileUtils::getInstance()->fullPathForFilename(file);
    }
    if (!resourcePath.empty()) {
        resources = resourcePath;
    }
    objectGroups.reserve(4);
    currentString.clear();
    currentFirstGID = -1;
    storingCharacters = false;
    layerAttribs = TMXLayerAttribNone;
    parentElement = TMXPropertyNone;
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    internalInit(tmxFile, "");
    return parseXMLFile(tmxFileName);
}

bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    internalInit("", resourcePath);
    return parseXMLString(tmxString);
}

// Reads the map itself and, when called from startTileset, external tilesets. Each call has its
// own SAXParser, so a parse can run inside a callback of another while both feed this object.
bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    SAXParser parser;
    parser.setDelegator(this);
    return parser.parse(FileUtils::getInstance()->fullPathForFilename(xmlFilename));
}

bool TMXMapInfo::parseXMLString(const std::string& xmlString) {
    if (xmlString.empty()) {
        return false;
    }
    SAXParser parser;
    parser.setDelegator(this);
    return parser.parse(xmlString.data(), xmlString.size());
}

// "maps/a/level.tmx" and "tiles.png" give "maps/a/tiles.png". A map name without a slash falls
// back to the resource path, and without that the name is returned unchanged.
std::string TMXMapInfo::besideMap(const std::string& relative) const {
    size_t slash = tmxFileName.rfind('/');
    if (slash != std::string::npos) {
        return tmxFileName.substr(0, slash + 1) + relative;
    }
    return resources.empty() ? relative : resources + "/" + relative;
}

void TMXMapInfo::startElement(void* /*context*/, const char* name, const char** attributes) {
    ValueMap attrs;
    // The parser passes names and values alternately, ended by a null pointer.
    for (const char** at = attributes; at != nullptr && at[0] != nullptr && at[1] != nullptr; at += 2) {
        attrs.emplace(at[0], Value(at[1]));
    }
    const std::string element = name;
    if (element == "map") {
        const std::string version = Text(attrs, "version");
        if (version != "1.0") {
            logWithLevel(0, "mirel2d: TMXFormat: Unsupported TMX version: %s", version.c_str());
        }
        const std::string kind = Text(attrs, "orientation");
        if (kind == "orthogonal") {
            orientation = TMXOrientationOrtho;
        } else if (kind == "isometric") {
            orientation = TMXOrientationIso;
        } else if (kind == "hexagonal") {
            orientation = TMXOrientationHex;
        } else if (kind == "staggered") {
            orientation = TMXOrientationStaggered;
        } else {
            // The orientation keeps its earlier value, which starts as orthogonal.
            logWithLevel(0, "mirel2d: TMXFomat: Unsupported orientation: %d", orientation);
        }
        // Object groups and objects compute their positions from these two sizes, so the map
        // element has to be read before them.
        mapSize = Size(Number(attrs, "width"), Number(attrs, "height"));
        tileSize = Size(Number(attrs, "tilewidth"), Number(attrs, "tileheight"));
        parentElement = TMXPropertyMap;
    } else if (element == "tileset") {
        startTileset(attrs);
    } else if (element == "tile") {
        startTile(attrs);
    } else if (element == "layer") {
        startLayer(attrs);
    } else if (element == "objectgroup") {
        auto* group = new TMXObjectGroup();
        group->setGroupName(Text(attrs, "name"));
        // The group's x and y count tiles: x = 2 with tiles 32 wide gives an offset of 64.
        group->setPositionOffset(Vec2(Number(attrs, "x") * tileSize.width, Number(attrs, "y") * tileSize.height));
        objectGroups.pushBack(group);
        // The vector keeps its own reference, so the one from new is given up.
        group->release();
        parentElement = TMXPropertyObjectGroup;
    } else if (element == "image") {
        if (TMXTilesetInfo* tileset = LastOf(tilesets)) {
            tileset->sourceImage = besideMap(Text(attrs, "source"));
        }
    } else if (element == "data") {
        startData(attrs);
    } else if (element == "object") {
        startObject(attrs);
    } else if (element == "property") {
        startProperty(attrs);
    } else if (element == "polygon") {
        startPoints(attrs, "points");
    } else if (element == "polyline") {
        startPoints(attrs, "polylinePoints");
    }
}

// An external tileset's first GID stands in the map, not in the tileset's file. It is therefore
// left in currentFirstGID, recordFirstGID is cleared, and the file is parsed on the spot: its own
// tileset element comes back to this method without a source and picks the GID up in the second
// half.
void TMXMapInfo::startTileset(const ValueMap& attrs) {
    const std::string source = Text(attrs, "source");
    if (!source.empty()) {
        if (tilesetNesting >= kMaxTilesetNesting) {
            logWithLevel(0, "mirel2d: TMXFormat: tileset '%s' nests deeper than %d files", source.c_str(),
                         kMaxTilesetNesting);
            return;
        }
        if (tilesetFilesRead >= kMaxTilesetFiles) {
            logWithLevel(0, "mirel2d: TMXFormat: tileset '%s' passes the map's %d tileset files", source.c_str(),
                         kMaxTilesetFiles);
            return;
        }
        // Counts over the whole map and is not lowered afterwards, unlike tilesetNesting.
        ++tilesetFilesRead;
        size_t slash = tmxFileName.rfind('/');
        std::string path =
            slash != std::string::npos ? tmxFileName.substr(0, slash + 1) + source : resources + "/" + source;
        path = FileUtils::getInstance()->fullPathForFilename(path);
        currentFirstGID = std::max(Integer(attrs, "firstgid"), 0);
        recordFirstGID = false;
        ++tilesetNesting;
        // The result is not used, so a tileset file that cannot be read does not fail the map.
        parseXMLFile(path);
        --tilesetNesting;
        return;
    }
    auto* tileset = new TMXTilesetInfo();
    tileset->name = Text(attrs, "name");
    if (recordFirstGID) {
        tileset->firstGid = std::max(Integer(attrs, "firstgid"), 0);
    } else {
        tileset->firstGid = currentFirstGID;
        currentFirstGID = 0;
    }
    tileset->spacing = Integer(attrs, "spacing");
    tileset->margin = Integer(attrs, "margin");
    tileset->tileSize = Size(Number(attrs, "tilewidth"), Number(attrs, "tileheight"));
    tilesets.pushBack(tileset);
    tileset->release();
}

// A tile element has two meanings: inside a layer it is the next cell, elsewhere it opens the
// properties of a tile in the newest tileset.
void TMXMapInfo::startTile(const ValueMap& attrs) {
    if (parentElement == TMXPropertyLayer) {
        TMXLayerInfo* layer = LastOf(layers);
        if (layer == nullptr || layer->tiles == nullptr) {
            return;
        }
        // Tiles beyond the layer's cells are dropped; cells the file leaves out stay 0 from the
        // calloc in startData.
        if (static_cast<int64_t>(xmlTileIndex) < layer->cellCount()) {
            // Flipped GIDs pass 2^31: read unsigned.
            layer->tiles[xmlTileIndex++] = static_cast<uint32_t>(std::strtoul(Text(attrs, "gid").c_str(), nullptr, 10));
        }
        return;
    }
    TMXTilesetInfo* tileset = LastOf(tilesets);
    if (tileset == nullptr) {
        return;
    }
    // Ids count within their tileset: id 3 with first GID 5 is GID 8.
    parentGID = static_cast<uint32_t>(Integer(attrs, "id")) + static_cast<uint32_t>(tileset->firstGid);
    // Replaces whatever an earlier tile element with the same GID had gathered.
    tileProperties[static_cast<int>(parentGID)] = Value(ValueMap());
    parentElement = TMXPropertyTile;
}

void TMXMapInfo::startLayer(const ValueMap& attrs) {
    auto* layer = new TMXLayerInfo();
    layer->name = Text(attrs, "name");
    layer->layerSize = Size(Number(attrs, "width"), Number(attrs, "height"));
    const Value& visible = Attribute(attrs, "visible");
    // A layer is visible unless the attribute says otherwise.
    layer->visible = visible.isNull() || visible.asBool();
    const Value& opacity = Attribute(attrs, "opacity");
    // An opacity of 0.5 gives 127, the fraction of 127.5 being cut. The clamp keeps values such as
    // 1.5 within a byte.
    layer->opacity =
        opacity.isNull() ? 255 : static_cast<uint8_t>(std::clamp(opacity.asFloat() * 255.0f, 0.0f, 255.0f));
    layer->offset = Vec2(Number(attrs, "x"), Number(attrs, "y"));
    layers.pushBack(layer);
    layer->release();
    parentElement = TMXPropertyLayer;
}

// Prepares for one of two forms of cell data. Without an encoding the cells follow as tile
// elements, so their array is made now; with base64 they follow as text, and endData makes the
// array. Any other encoding changes nothing here.
void TMXMapInfo::startData(const ValueMap& attrs) {
    const std::string encoding = Text(attrs, "encoding");
    const std::string compression = Text(attrs, "compression");
    if (encoding.empty()) {
        layerAttribs |= TMXLayerAttribNone;
        int64_t cells = 0;
        TMXLayerInfo* layer = claimCellsOfLastLayer(&cells);
        if (layer == nullptr) {
            return;
        }
        std::free(layer->tiles);
        // Zeroed because 0 is the empty cell. At least one element is asked for, since calloc of
        // zero elements may return null, which startTile takes for a missing array.
        layer->tiles = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(std::max<int64_t>(cells, 1)), 4));
        xmlTileIndex = 0;
    } else if (encoding == "base64") {
        layerAttribs |= TMXLayerAttribBase64;
        storingCharacters = true;
        if (compression == "gzip") {
            layerAttribs |= TMXLayerAttribGzip;
        } else if (compression == "zlib") {
            layerAttribs |= TMXLayerAttribZlib;
        }
    }
}

// Turns the object's rectangle from y downward to y upward and divides it by the content scale. In
// a map 10 tiles of 32 high, an object with y = 64, height 32 and no offset gets 320 - 64 - 32 =
// 224, or 112 at a scale of 2.
void TMXMapInfo::startObject(const ValueMap& attrs) {
    TMXObjectGroup* group = LastOf(objectGroups);
    if (group == nullptr) {
        return;
    }
    ValueMap object;
    // A missing attribute still gets its key, with a null value. Width and height are overwritten
    // with scaled numbers below.
    for (const char* key : {"name", "type", "width", "height", "gid"}) {
        object[key] = Attribute(attrs, key);
    }
    const float scale = currentDirectorFacts().contentScaleFactor;
    const Vec2& offset = group->getPositionOffset();
    const float x = static_cast<float>(Integer(attrs, "x")) + offset.x;
    const float y = mapSize.height * tileSize.height - static_cast<float>(Integer(attrs, "y")) - offset.y -
                    static_cast<float>(Integer(attrs, "height"));
    object["x"] = Value(x / scale);
    object["y"] = Value(y / scale);
    object["width"] = Value(static_cast<float>(Integer(attrs, "width")) / scale);
    object["height"] = Value(static_cast<float>(Integer(attrs, "height")) / scale);
    // Being last in the vector is what lets LastObject find it for the properties and points that
    // follow.
    group->getObjects().push_back(Value(std::move(object)));
    parentElement = TMXPropertyObject;
}

// Gives the property to the owner named by parentElement. For a repeated name the map, layers and
// groups keep the first value, since emplace does not overwrite, while objects and tiles take the
// last.
void TMXMapInfo::startProperty(const ValueMap& attrs) {
    const std::string name = Text(attrs, "name");
    const Value value = Attribute(attrs, "value");
    switch (parentElement) {
        case TMXPropertyNone:
            logWithLevel(0,
                         "TMX tile map: Parent element is unsupported. Cannot add property named '%s' with value "
                         "'%s'",
                         name.c_str(), value.isNull() ? "" : value.asString().c_str());
            break;
        case TMXPropertyMap:
            properties.emplace(name, value);
            break;
        case TMXPropertyLayer:
            if (TMXLayerInfo* layer = LastOf(layers)) {
                layer->properties.emplace(name, value);
            }
            break;
        case TMXPropertyObjectGroup:
            if (TMXObjectGroup* group = LastOf(objectGroups)) {
                group->getProperties().emplace(name, value);
            }
            break;
        case TMXPropertyObject:
            // Properties share one map with the object's own attributes, so a property named "x"
            // replaces the position.
            if (ValueMap* object = LastObject(LastOf(objectGroups))) {
                (*object)[name] = value;
            }
            break;
        case TMXPropertyTile: {
            Value& tile = tileProperties[static_cast<int>(parentGID)];
            // operator[] adds an entry when the GID has none, and that entry is not yet a MAP.
            if (tile.getType() != Value::Type::MAP) {
                tile = Value(ValueMap());
            }
            tile.asValueMap()[name] = value;
            break;
        }
        default:
            break;
    }
}

// Splits the text at spaces, then each pair at its comma: "0,0 10,5" gives two points, (0, 0) and
// (10, 5). Points are shifted by the group's offset but, unlike the object's position, neither
// flipped nor divided by the content scale.
void TMXMapInfo::startPoints(const ValueMap& attrs, const char* key) {
    TMXObjectGroup* group = LastOf(objectGroups);
    ValueMap* object = LastObject(group);
    const std::string points = Text(attrs, "points");
    // A non-null object implies a non-null group, which is used unchecked below.
    if (object == nullptr || points.empty()) {
        return;
    }
    const Vec2& offset = group->getPositionOffset();
    ValueVector list;
    list.reserve(10);
    size_t start = 0;
    while (start <= points.size()) {
        size_t space = points.find(' ', start);
        const std::string pair = points.substr(start, space == std::string::npos ? std::string::npos : space - start);
        ValueMap point;
        // A pair without a comma sets x alone. An empty pair, from a double or trailing space,
        // adds a point with neither coordinate.
        size_t comma = pair.find(',');
        const std::string first = pair.substr(0, comma);
        if (!first.empty()) {
            point["x"] = Value(PointCoordinate("points", first, offset.x));
        }
        if (comma != std::string::npos) {
            point["y"] = Value(PointCoordinate("points", pair.substr(comma + 1), offset.y));
        }
        list.push_back(Value(std::move(point)));
        if (space == std::string::npos) {
            break;
        }
        start = space + 1;
    }
    (*object)[key] = Value(std::move(list));
}

void TMXMapInfo::endElement(void* /*context*/, const char* name) {
    const std::string element = name;
    if (element == "data") {
        endData();
    } else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object") {
        // The owner is cleared, not set back to the enclosing element: once an object closes, a
        // property placed directly in its group has no owner and is only logged.
        parentElement = TMXPropertyNone;
    } else if (element == "tileset") {
        // Ends the borrowed first GID of an external tileset, even when its file held no tileset,
        // so the next inline one reads its own.
        recordFirstGID = true;
    }
}

// Finishes base64 cells: decodes them, inflates them if compressed, checks the length and hands
// the buffer to the layer. A failure on the way frees the buffer and leaves the layer's tiles as
// they were, and parsing goes on.
void TMXMapInfo::endData() {
    if ((layerAttribs & TMXLayerAttribBase64) == 0) {
        if ((layerAttribs & TMXLayerAttribNone) != 0) {
            xmlTileIndex = 0;
        }
        return;
    }
    storingCharacters = false;
    // Emptied before the early returns, so text of a refused layer does not run into the next one.
    // The clear is needed because a moved-from string has no specified content.
    const std::string text = std::move(currentString);
    currentString.clear();
    int64_t cells = 0;
    // Claimed before decoding, so a layer over the budget costs no further work.
    TMXLayerInfo* layer = claimCellsOfLastLayer(&cells);
    if (layer == nullptr) {
        return;
    }
    unsigned char* buffer = nullptr;
    int decoded = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<unsigned int>(text.size()), &buffer);
    if (buffer == nullptr || decoded <= 0) {
        std::free(buffer);
        logWithLevel(0, "mirel2d: TiledMap: decode data error");
        return;
    }
    size_t length = static_cast<size_t>(decoded);
    if ((layerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) != 0) {
        // For 10 x 10 cells the size hint is 400 bytes and the ceiling 400 + 4096 = 4496.
        unsigned char* inflated = nullptr;
        // A layer takes its cells' GIDs; a stream going far past them is refused before it grows.
        length = ZipUtils::inflateMemoryWithHint(buffer, length, &inflated, static_cast<size_t>(cells) * 4,
                                                 static_cast<size_t>(cells) * 4 + kInflateMargin);
        std::free(buffer);
        buffer = inflated;
        if (buffer == nullptr || length == 0) {
            std::free(buffer);
            logWithLevel(0, "mirel2d: TiledMap: inflate data error");
            return;
        }
    }
    // Each GID takes 4 bytes, so 10 x 10 cells need 400; 396 bytes hold 99 tiles and are refused,
    // because the array is read by cellCount and would be overrun. Longer data is accepted.
    if (length < static_cast<size_t>(cells) * 4) {
        logWithLevel(0, "mirel2d: TiledMap: layer '%s' has %zu of its %lld tiles", layer->name.c_str(), length / 4,
                     static_cast<long long>(cells));
        std::free(buffer);
        return;
    }
    std::free(layer->tiles);
    // The bytes are used as they lie: TMX stores GIDs little-endian, which matches a host of that
    // byte order. The layer owns the buffer from here.
    layer->tiles = reinterpret_cast<uint32_t*>(buffer);
}

TMXLayerInfo* TMXMapInfo::claimCellsOfLastLayer(int64_t* cells) {
    TMXLayerInfo* layer = LastOf(layers);
    if (layer == nullptr) {
        return nullptr;
    }
    *cells = layer->cellCount();
    if (*cells < 0) {
        logWithLevel(0, "mirel2d: TiledMap: layer '%s' is larger than %lld cells", layer->name.c_str(),
                     static_cast<long long>(kMaxLayerCells));
        return nullptr;
    }
    // Layers of 512 x 512 hold 2^18 cells each, so four of them fill the map's 2^20 and a fifth is
    // refused.
    if (cellsGiven + *cells > kMaxMapCells) {
        logWithLevel(0, "mirel2d: TiledMap: layer '%s' passes the map's %lld cells", layer->name.c_str(),
                     static_cast<long long>(kMaxMapCells));
        return nullptr;
    }
    // Not given back if decoding fails later.
    cellsGiven += *cells;
    return layer;
}

void TMXMapInfo::textHandler(void* /*context*/, const char* text, int length) {
    // A SAX parser may deliver one run of text in several pieces, so they are joined here, and
    // only while base64 data is open.
    if (storingCharacters && length > 0) {
        currentString.append(text, static_cast<size_t>(length));
    }
}

}  // namespace mirel2d
