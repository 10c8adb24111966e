#include "engine/mirel2d/mirel/editor-support/layout/game_map_reader.h"

#include <tinyxml2.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"
#include "engine/mirel2d/mirel/nodes/tmx_xml_parser.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {
namespace {

// True when one of the layer's tiles, its flip bits cleared, is a tile of some set. A layer whose
// data gave no cells has none.
bool hasUsableTile(const mirel2d::TMXLayerInfo& layer, const mirel2d::Vector<mirel2d::TMXTilesetInfo*>& tilesets) {
    if (layer.tiles == nullptr) {
        return false;
    }
    const int64_t cells = layer.cellCount();
    for (int64_t cell = 0; cell < cells; ++cell) {
        const uint32_t gid = layer.tiles[cell] & mirel2d::kTMXFlippedMask;
        if (gid == 0) {
            continue;
        }
        for (size_t set = tilesets.size(); set-- > 0;) {
            const int32_t first = tilesets.at(set)->firstGid;
            if (first >= 0 && gid >= static_cast<uint32_t>(first)) {
                return true;
            }
        }
    }
    return false;
}

// The name of the first visible layer without a usable tile, or null when every layer passes.
const std::string* unusableLayer(mirel2d::TMXMapInfo& info) {
    for (mirel2d::TMXLayerInfo* layer : info.getLayers()) {
        if (layer->visible && !hasUsableTile(*layer, info.getTilesets())) {
            return &layer->name;
        }
    }
    return nullptr;
}

}  // namespace

GameMapReader* GameMapReader::getInstance() {
    static GameMapReader* instance = new GameMapReader();
    return instance;
}

mirel2d::Ref* GameMapReader::createInstance() { return getInstance(); }

flatbuffers::Offset<flatbuffers::Table> GameMapReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const auto common = NodeReader::writeCommonOptions(objectData, builder, false);
    xml::Resource file;
    if (const tinyxml2::XMLElement* child = objectData->FirstChildElement("FileData")) {
        file = xml::readResource(child);
    }
    const auto fileData = xml::writeResource(builder, file, false);
    return xml::asTable(csb::CreateGameMapOptions(builder, common, fileData));
}

void GameMapReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    const auto* options = reinterpret_cast<const csb::GameMapOptions*>(table);
    NodeReader::getInstance()->setPropsWithFlatBuffers(
        node, options != nullptr ? reinterpret_cast<const flatbuffers::Table*>(options->nodeOptions()) : nullptr);
}

mirel2d::Node* GameMapReader::createNodeWithFlatBuffers(const flatbuffers::Table* table) {
    const auto* options = reinterpret_cast<const csb::GameMapOptions*>(table);
    const ResourceRef file(options != nullptr ? options->fileNameData() : nullptr);
    if (file.type != 0 || file.path.empty() || !mirel2d::FileUtils::getInstance()->isFileExist(file.path)) {
        mirel2d::Node* placeholder = NodeReader::createPlainNode(*this, table);
        if (placeholder != nullptr) {
            addMissedLabel(placeholder, file.path);
        }
        return placeholder;
    }
    mirel2d::TMXMapInfo* info = mirel2d::TMXMapInfo::create(file.path);
    if (info == nullptr) {
        return nullptr;
    }
    if (const std::string* layer = unusableLayer(*info)) {
        mirel2d::Node* node = NodeReader::createPlainNode(*this, table);
        if (node != nullptr) {
            node->setScale(1.0f);
            if (mirel2d::Label* label = mirel2d::Label::create()) {
                label->setString(mirel2d::formatText("Some error of gid are in TMX Layer '%s'", layer->c_str()));
                node->addChild(label);
            }
        }
        return node;
    }
    mirel2d::TMXTiledMap* map = mirel2d::TMXTiledMap::create(file.path);
    if (map != nullptr) {
        setPropsWithFlatBuffers(map, table);
    }
    return map;
}

}  // namespace mirelstudio
