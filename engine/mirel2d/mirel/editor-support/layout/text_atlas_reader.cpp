/*
 * Reads and writes the settings of a TextAtlas, a label whose glyphs come from a character map
 * image with cells of fixed width and height. The XML path stores the settings in a flatbuffer
 * table; the other paths take them from that table, a JSON dictionary or a binary tree. Text,
 * image path, cell size and first character reach the atlas in one setProperty call, so each
 * loading path must have all five at hand before it calls. That call is made only for resource
 * type 0.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/ui/text_atlas.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::TextAtlas;

// Shared by the flatbuffer and JSON paths, which report type 1 here and leave the atlas without a
// setProperty call. The binary path skips such a type without a message.
void logWrongType() { mirel2d::logWithLevel(20, "Wrong res type of LabelAtlas!"); }

}  // namespace

flatbuffers::Offset<flatbuffers::Table> TextAtlasReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    const char* label = objectData->Attribute("LabelText");
    // The digits stand in only when LabelText is absent; an empty attribute is kept as an empty
    // text.
    const std::string stringValue = label != nullptr ? label : "0123456789";
    const std::string startChar = xml::attribute(objectData, "StartChar");
    const int itemWidth = xml::toInt(objectData->Attribute("CharWidth"));
    const int itemHeight = xml::toInt(objectData->Attribute("CharHeight"));
    // Without the image child the resource keeps its default state and is still written, so the
    // table gets a character map entry either way.
    xml::Resource charMap;
    if (const tinyxml2::XMLElement* child = objectData->FirstChildElement("LabelAtlasFileImage_CNB")) {
        charMap = xml::readFileResource(child);
    }
    const auto charMapData = xml::writeResource(builder, charMap, false);
    // Both strings are arguments, so they are finished before the call opens the atlas table;
    // FlatBuffers forbids creating a string inside an open table.
    return xml::asTable(csb::CreateTextAtlasOptions(builder, common, charMapData, builder.CreateString(stringValue),
                                                    builder.CreateString(startChar), itemWidth, itemHeight));
}

void TextAtlasReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* atlas = static_cast<TextAtlas*>(node);
    const auto* options = reinterpret_cast<const csb::TextAtlasOptions*>(table);
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(atlas, nullptr);
        return;
    }
    const ResourceRef charMap(options->charMapFileData());
    // Type 0 is applied and type 1 is logged; another value does neither. In all three cases the
    // common properties below are still set.
    if (charMap.type == 0) {
        atlas->setProperty(textOf(options->stringValue()), charMap.path, options->itemWidth(), options->itemHeight(),
                           textOf(options->startCharMap()));
    } else if (charMap.type == 1) {
        logWrongType();
    }
    WidgetReader::setPropsWithFlatBuffers(atlas, reinterpret_cast<const flatbuffers::Table*>(options->widgetOptions()));
    // Comes after the common step so that nothing set there can switch it back.
    atlas->ignoreContentAdaptWithSize(true);
}

mirel2d::Node* TextAtlasReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<TextAtlas>(*this, options);
}

void TextAtlasReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* atlas = static_cast<TextAtlas*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    const rapidjson::Value& charMap = h->getSubDictionary_json(options, "charMapFileData");
    const int type = h->getIntValue_json(charMap, "resourceType");
    if (type == 0) {
        // The path in the dictionary is relative to the GUI reader's file path, which is put in
        // front by plain joining. With a file path of "ui/" and a path of "num.png" the atlas gets
        // "ui/num.png".
        const std::string file = GUIReader::getInstance()->getFilePath() + h->getStringValue_json(charMap, "path", "");
        // Each missing key has its own default: a dictionary without sizes gives cells of 24 x 32,
        // where the XML path has no such fallback.
        atlas->setProperty(h->getStringValue_json(options, "stringValue", "12345678"), file,
                           h->getIntValue_json(options, "itemWidth", 24),
                           h->getIntValue_json(options, "itemHeight", 32),
                           h->getStringValue_json(options, "startCharMap", ""));
    } else if (type == 1) {
        logWrongType();
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void TextAtlasReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                         const BinaryTreeNode* node) {
    auto* atlas = static_cast<TextAtlas*>(widget);
    beginSetBasicProperties(widget);
    // The five values are collected first, as the children may come in any order and setProperty
    // takes them together. A key that never turns up leaves its empty string or 0.
    std::string stringValue;
    std::string charMapFile;
    int type = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    std::string startCharMap;
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        if (setBasicPropertyFromBinary(widget, loader, &child)) {
            continue;
        }
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        if (key == "stringValue") {
            stringValue = value;
        } else if (key == "charMapFileData") {
            // Returns the path and is given the address of type, the only place where type can
            // move away from 0.
            charMapFile = getResourcePathOfNode(loader, &child, &type);
        } else if (key == "itemWidth") {
            itemWidth = valueToInt(value);
        } else if (key == "itemHeight") {
            itemHeight = valueToInt(value);
        } else if (key == "startCharMap") {
            startCharMap = value;
        }
    }
    // Runs after the loop, when the type is known whatever the position of its child. With no
    // charMapFileData child the type is still 0, so the call is made with an empty path.
    if (type == 0) {
        atlas->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    }
    endSetBasicProperties(widget);
}

}  // namespace mirelstudio
