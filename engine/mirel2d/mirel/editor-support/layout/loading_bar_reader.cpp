/*
 * Writes a loading bar's options from the editor's XML into a FlatBuffers table, and sets up a bar
 * from that table, from JSON or from a binary tree. The shared widget properties are left to
 * WidgetReader, and the code here adds texture, direction and percentage. The table path applies
 * the shared properties last, while the JSON and binary paths apply them first. The default
 * percentage also depends on the path, so a change to one path does not carry over to the others.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/ui/loading_bar.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::LoadingBar;
using TextureResType = mirel2d::ui::Widget::TextureResType;

// The stored number is the enum's own value, so the enum's numbering is part of the file format.
LoadingBar::Direction directionOf(int value) { return static_cast<LoadingBar::Direction>(value); }

}  // namespace

flatbuffers::Offset<flatbuffers::Table> LoadingBarReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    // Nested tables and strings must be finished before the table that refers to them is started,
    // so the common options and the texture are written ahead of the final call.
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    const char* progressType = objectData->Attribute("ProgressType");
    // A missing attribute and "Left_To_Right" both give 0; any other text gives 1.
    const int direction = progressType == nullptr || std::string(progressType) == "Left_To_Right" ? 0 : 1;
    const char* progress = objectData->Attribute("ProgressInfo");
    // An element without "ProgressInfo" is written as 80 percent.
    const int percent = progress != nullptr ? xml::toInt(progress) : 80;
    // Without an "ImageFileData" child the default resource is still written, so the table has its
    // texture entry either way.
    xml::Resource texture;
    if (const tinyxml2::XMLElement* child = objectData->FirstChildElement("ImageFileData")) {
        texture = xml::readResource(child);
    }
    const auto textureData = xml::writeResource(builder, texture);
    return xml::asTable(csb::CreateLoadingBarOptions(builder, common, textureData, percent, direction));
}

void LoadingBarReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* bar = static_cast<LoadingBar*>(node);
    const auto* options = reinterpret_cast<const csb::LoadingBarOptions*>(table);
    // Without a table only the shared properties are handled; texture, direction and percentage
    // stay as the bar has them.
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(bar, nullptr);
        return;
    }
    // The two callbacks differ in the call they make: loadTexture in the first, setTexture in the
    // second. Both hold the bar as a plain pointer and do not keep it alive.
    loadOrDefer(
        ResourceRef(options->textureData()),
        [bar](const std::string& path, TextureResType type) { bar->loadTexture(path, type); },
        [bar](const std::string& path, TextureResType type) { bar->setTexture(path, type); });
    bar->setDirection(directionOf(options->direction()));
    bar->setPercent(static_cast<float>(options->percent()));
    // Run last, so the values the shared reader sets take precedence over anything the calls above
    // changed.
    WidgetReader::setPropsWithFlatBuffers(bar, reinterpret_cast<const flatbuffers::Table*>(options->widgetOptions()));
}

mirel2d::Node* LoadingBarReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<LoadingBar>(*this, options);
}

void LoadingBarReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* bar = static_cast<LoadingBar*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    const rapidjson::Value& texture = h->getSubDictionary_json(options, "textureData");
    const int type = h->getIntValue_json(texture, "resourceType");
    bar->loadTexture(getResourcePath(texture, "path", type), static_cast<TextureResType>(type));
    const bool scale9 = h->getBooleanValue_json(options, "scale9Enable");
    bar->setScale9Enabled(scale9);
    // Cap insets are read only for a nine-slice bar.
    if (scale9) {
        bar->setCapInsets(capInsetsFromJson(options, 1.0f));
    }
    // The size is set after the texture and the nine-slice mode, so the file's width and height
    // are what remain.
    bar->setContentSize(
        mirel2d::Size(h->getFloatValue_json(options, "width"), h->getFloatValue_json(options, "height")));
    bar->setDirection(directionOf(h->getIntValue_json(options, "direction")));
    // A missing "percent" means a full bar here, not the 80 used for XML.
    bar->setPercent(static_cast<float>(h->getIntValue_json(options, "percent", 100)));
    setColorPropsFromJsonDictionary(widget, options);
}

void LoadingBarReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                          const BinaryTreeNode* node) {
    WidgetReader::setPropsFromBinary(widget, loader, node);
    auto* bar = static_cast<LoadingBar*>(widget);
    beginSetBasicProperties(widget);
    mirel2d::Rect caps;
    // Starting from the bar's own value means that a tree without "percent" leaves it unchanged.
    float percent = bar->getPercent();
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        // Shared properties are consumed first; only keys that this call does not take reach the
        // comparisons below.
        if (setBasicPropertyFromBinary(widget, loader, &child)) {
            continue;
        }
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        if (key == "scale9Enable") {
            bar->setScale9Enabled(valueToBool(value));
        } else if (key == "textureData") {
            int type = 0;
            const std::string path = getResourcePathOfNode(loader, &child, &type);
            bar->loadTexture(path, static_cast<TextureResType>(type));
        } else if (key == "direction") {
            bar->setDirection(directionOf(valueToInt(value)));
        } else if (collectCapInset(key, value, caps)) {
        } else if (key == "percent") {
            percent = static_cast<float>(valueToInt(value));
        }
    }
    // Insets and percentage wait until the loop is done, so they do not depend on where
    // "scale9Enable" or "textureData" stands among the children.
    if (bar->isScale9Enabled()) {
        bar->setCapInsets(caps);
    }
    bar->setPercent(percent);
    endSetBasicProperties(widget);
}

}  // namespace mirelstudio
