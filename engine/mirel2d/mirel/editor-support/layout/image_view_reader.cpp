/*
 * Converts an image view between its stored forms: an editor XML element becomes an options table,
 * and a table, a JSON dictionary or a binary tree is applied to an ImageView. The three appliers
 * leave the shared widget properties to WidgetReader and add the texture, the scale9 flag, the
 * size and the cap insets. The scale9 flag decides where the size comes from: the scale9 values
 * when it is set, the widget's ordinary size otherwise. Size and insets therefore come after the
 * flag and the common step wherever the form allows it.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/ui/image_view.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::ImageView;
using TextureResType = mirel2d::ui::Widget::TextureResType;

}  // namespace

flatbuffers::Offset<flatbuffers::Table> ImageViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    // FlatBuffers can't build one table inside another, so the common options here and the
    // resource after the loop are finished before CreateImageViewOptions opens its own table.
    const auto common = NodeReader::writeCommonOptions(objectData, builder, true);
    const bool scale9Enabled = xml::isTrue(objectData->Attribute("Scale9Enable"));
    const csb::CapInsets capInsets = xml::readCapInsets(objectData);
    csb::FlatSize scale9Size(0.0f, 0.0f);
    xml::Resource file;
    for (const tinyxml2::XMLElement* child = objectData->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        // Without slicing the scale9 size stays 0 x 0 in the table; setPropsWithFlatBuffers then
        // takes the size from the common options instead.
        if (name == "Size" && scale9Enabled) {
            scale9Size =
                csb::FlatSize(xml::toFloat(xml::attribute(child, "X")), xml::toFloat(xml::attribute(child, "Y")));
        } else if (name == "FileData") {
            file = xml::readResource(child);
        }
    }
    // Writing after the loop gives one resource table in every case: the last "FileData" child
    // wins, and without one the default Resource is written.
    const auto fileData = xml::writeResource(builder, file);
    return xml::asTable(csb::CreateImageViewOptions(builder, common, fileData, &capInsets, &scale9Size, scale9Enabled));
}

void ImageViewReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* image = static_cast<ImageView*>(node);
    const auto* options = reinterpret_cast<const csb::ImageViewOptions*>(table);
    // A null table still runs the common step, so the widget gets whatever WidgetReader does
    // without options; nothing specific to images is touched.
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(image, nullptr);
        return;
    }
    // Both callbacks hold the plain widget pointer, so the widget must still exist whenever one of
    // them runs.
    loadOrDefer(
        ResourceRef(options->fileNameData()),
        [image](const std::string& path, TextureResType type) { image->loadTexture(path, type); },
        [image](const std::string& path, TextureResType type) { image->setTexture(path, type); });
    image->setScale9Enabled(options->scale9Enabled());
    const csb::WidgetOptions* common = options->widgetOptions();
    WidgetReader::setPropsWithFlatBuffers(image, reinterpret_cast<const flatbuffers::Table*>(common));
    // An unsliced image takes its size from the common options, and takes it after the texture and
    // the common step so that this size is the last one set.
    if (!options->scale9Enabled()) {
        const CommonStructs values(common);
        image->setContentSize(mirel2d::Size(values.size.width(), values.size.height()));
        return;
    }
    // A sliced image takes the slicing size, then its insets.
    const csb::FlatSize size = options->scale9Size() != nullptr ? *options->scale9Size() : csb::FlatSize();
    // A struct field that is absent from a table reads as null; size and insets then fall back to
    // default-built structs.
    const csb::CapInsets caps = options->capInsets() != nullptr ? *options->capInsets() : csb::CapInsets();
    // Both size flags are cleared before setContentSize, so the explicit slicing size is set with
    // neither of them on.
    image->setUnifySizeEnabled(false);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(mirel2d::Size(size.width(), size.height()));
    image->setCapInsets(mirel2d::Rect(caps.x(), caps.y(), caps.width(), caps.height()));
}

mirel2d::Node* ImageViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<ImageView>(*this, options);
}

void ImageViewReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* image = static_cast<ImageView*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    const rapidjson::Value& file = h->getSubDictionary_json(options, "fileNameData");
    const int type = h->getIntValue_json(file, "resourceType");
    const char* path = h->getStringValue_json(file, "path");
    // The raw path is tested before it is resolved: with a null or empty path the image keeps the
    // texture it already has.
    if (path != nullptr && *path != '\0') {
        image->loadTexture(getResourcePath(file, "path", type), static_cast<TextureResType>(type));
    }
    const bool scale9 =
        h->checkObjectExist_json(options, "scale9Enable") && h->getBooleanValue_json(options, "scale9Enable");
    image->setScale9Enabled(scale9);
    if (scale9) {
        // Each side defaults on its own: with "scale9Width" 120 and no height the image becomes
        // 120 x 80. Neither key is read when slicing is off.
        image->setContentSize(mirel2d::Size(h->getFloatValue_json(options, "scale9Width", 80.0f),
                                            h->getFloatValue_json(options, "scale9Height", 80.0f)));
        image->setCapInsets(capInsetsFromJson(options, 1.0f));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void ImageViewReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                         const BinaryTreeNode* node) {
    WidgetReader::setPropsFromBinary(widget, loader, node);
    auto* image = static_cast<ImageView*>(widget);
    beginSetBasicProperties(widget);
    mirel2d::Rect caps;
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        // Common keys are consumed here and skip the chain below, which sees just the keys
        // WidgetReader doesn't take.
        if (setBasicPropertyFromBinary(widget, loader, &child)) {
            continue;
        }
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        if (key == "scale9Enable") {
            image->setScale9Enabled(valueToBool(value));
        } else if (key == "fileNameData") {
            int type = 0;
            const std::string path = getResourcePathOfNode(loader, &child, &type);
            image->loadTexture(path, static_cast<TextureResType>(type));
        } else if (key == "scale9Width") {
            // Width and height arrive as separate children, so each keeps the other side's current
            // value: from 10 x 20, a "scale9Width" of 50 gives 50 x 20, and a "scale9Height" of 60
            // then gives 50 x 60.
            image->setContentSize(mirel2d::Size(valueToFloat(value), image->getContentSize().height));
        } else if (key == "scale9Height") {
            image->setContentSize(mirel2d::Size(image->getContentSize().width, valueToFloat(value)));
        } else if (collectCapInset(key, value, caps)) {
        }
    }
    // The insets are gathered over several children and the flag may come after them, so they are
    // applied once the loop has seen everything.
    if (image->isScale9Enabled()) {
        image->setCapInsets(caps);
    }
    endSetBasicProperties(widget);
}

}  // namespace mirelstudio
