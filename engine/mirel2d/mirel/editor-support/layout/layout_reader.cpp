/*
 * Applies panel options to Layout widgets, and through the same code to PageView, from a table, a
 * JSON dictionary or a binary tree, and writes the table form from editor XML. The table paths of
 * both readers meet in writePanel and setPanelWithFlatBuffers, which differ between the two only
 * by the "labelled" argument. For JSON and binary trees PageViewReader hands the widget to the
 * LayoutReader singleton. JSON values are applied as they are read, with defaults chosen by the
 * widget's class, while the binary path collects most values first because a colour or vector is
 * spread over several children.
 */
#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/panel_options.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/page_view.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"

namespace mirelstudio {
namespace {

using mirel2d::Color3B;
using mirel2d::ui::Layout;
using TextureResType = mirel2d::ui::Widget::TextureResType;

// Fallbacks for the single background colour and for the start and end pair; jsonColor uses them
// component by component.
struct BackGroundDefaults {
    Color3B color;
    Color3B start;
    Color3B end;
};

// The JSON background colours each container class starts from.
BackGroundDefaults defaultsFor(const Layout* layout) {
    if (dynamic_cast<const mirel2d::ui::PageView*>(layout) != nullptr) {
        return {Color3B(150, 150, 100), Color3B(255, 255, 255), Color3B(255, 150, 100)};
    }
    // This test must stay above the scroll view's: a list view is a scroll view too, and would
    // otherwise start from the scroll view's colours.
    if (dynamic_cast<const mirel2d::ui::ListView*>(layout) != nullptr) {
        return {Color3B(150, 150, 255), Color3B(255, 255, 255), Color3B(150, 150, 255)};
    }
    if (dynamic_cast<const mirel2d::ui::ScrollView*>(layout) != nullptr) {
        return {Color3B(255, 150, 100), Color3B(255, 255, 255), Color3B(255, 150, 100)};
    }
    return {Color3B(150, 200, 255), Color3B(255, 255, 255), Color3B(150, 200, 255)};
}

// Each component falls back separately: on a plain layout, a dictionary with just "bgColorR" 10
// gives (10, 200, 255). The cast keeps the low eight bits, so 256 becomes 0.
Color3B jsonColor(const rapidjson::Value& options, const char* r, const char* g, const char* b, const Color3B& start) {
    JsonValueHelper* h = JsonValueHelper::getInstance();
    return Color3B(static_cast<uint8_t>(h->getIntValue_json(options, r, start.r)),
                   static_cast<uint8_t>(h->getIntValue_json(options, g, start.g)),
                   static_cast<uint8_t>(h->getIntValue_json(options, b, start.b)));
}

flatbuffers::Offset<flatbuffers::Table> writePanel(const tinyxml2::XMLElement* objectData,
                                                   flatbuffers::FlatBufferBuilder& builder) {
    // readPanelXml works on the same builder and finishes the common options and the image
    // resource first, so their offsets are valid in the table made next. The colours, vector,
    // insets and size are structs, copied into the table from "v" during the call.
    const PanelXml v = readPanelXml(objectData, builder);
    return xml::asTable(csb::CreatePanelOptions(
        builder, v.common, v.backGroundImage, v.clipEnabled, &v.bgColor, &v.bgStartColor, &v.bgEndColor, v.colorType,
        v.bgColorOpacity, &v.colorVector, &v.capInsets, &v.scale9Size, v.backGroundScale9Enabled));
}

// Shared by the layout and page view readers. The caller passes itself as the reader, so the size
// step works with the reader of the widget's own kind.
void setPanelWithFlatBuffers(WidgetReader& reader, mirel2d::Node* node, const flatbuffers::Table* table,
                             bool labelled) {
    auto* layout = static_cast<Layout*>(node);
    const auto* options = reinterpret_cast<const csb::PanelOptions*>(table);
    if (options == nullptr) {
        // The qualified name calls the base version directly. A virtual call would reach the
        // reader's own override, which leads back here with the same null table and would never
        // end.
        reader.WidgetReader::setPropsWithFlatBuffers(layout, nullptr);
        return;
    }
    setBackGroundWithFlatBuffers(layout, *options, labelled);
    setPanelSizeWithFlatBuffers(reader, layout, *options);
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> LayoutReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    return writePanel(objectData, builder);
}

void LayoutReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) {
    // False here and true in PageViewReader is the one difference between the two table paths.
    setPanelWithFlatBuffers(*this, node, options, false);
}

mirel2d::Node* LayoutReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<Layout>(*this, options);
}

void LayoutReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* layout = static_cast<Layout*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    // With "adaptScreen" set the layout takes the window size, and the dictionary's "width" and
    // "height" are not used for it.
    if (h->getBooleanValue_json(options, "adaptScreen")) {
        layout->setContentSize(mirel2d::Director::getInstance()->getWinSize());
    } else {
        layout->setContentSize(
            mirel2d::Size(h->getFloatValue_json(options, "width"), h->getFloatValue_json(options, "height")));
    }
    layout->setClippingEnabled(h->getBooleanValue_json(options, "clipAble"));
    const bool scale9 = h->getBooleanValue_json(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);
    // The defaults follow the widget's dynamic type, not the reader, so a page view sent here by
    // PageViewReader still starts from the page view colours.
    const BackGroundDefaults defaults = defaultsFor(layout);
    const Color3B color = jsonColor(options, "bgColorR", "bgColorG", "bgColorB", defaults.color);
    const Color3B start = jsonColor(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", defaults.start);
    const Color3B end = jsonColor(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", defaults.end);
    // A missing "vectorY" counts as -0.5; "vectorX" has no default of its own here and takes the
    // helper's.
    layout->setBackGroundColorVector(
        mirel2d::Vec2(h->getFloatValue_json(options, "vectorX"), h->getFloatValue_json(options, "vectorY", -0.5f)));
    const int opacity = h->getIntValue_json(options, "bgColorOpacity", 100);
    layout->setBackGroundColorType(
        static_cast<Layout::BackGroundColorType>(h->getIntValue_json(options, "colorType", 1)));
    // The pair and the single colour go through different overloads, and both are set whatever the
    // colour type is.
    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(color);
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
    const rapidjson::Value& image = h->getSubDictionary_json(options, "backGroundImageData");
    const int type = h->getIntValue_json(image, "resourceType");
    layout->setBackGroundImage(getResourcePath(image, "path", type), static_cast<TextureResType>(type));
    // Insets are read only for a sliced background, whose flag was already passed to the layout
    // above.
    if (scale9) {
        layout->setBackGroundImageCapInsets(capInsetsFromJson(options, 1.0f));
    }
    layout->setLayoutType(static_cast<Layout::Type>(h->getIntValue_json(options, "layoutType")));
    // The image's tint and opacity come from "colorR", "colorG", "colorB" and "opacity", not from
    // the "bgColor" keys; missing ones count as white and 255.
    layout->setBackGroundImageColor(jsonColor(options, "colorR", "colorG", "colorB", Color3B(255, 255, 255)));
    layout->setBackGroundImageOpacity(static_cast<uint8_t>(h->getIntValue_json(options, "opacity", 255)));
    setColorPropsFromJsonDictionary(widget, options);
}

void LayoutReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                      const BinaryTreeNode* node) {
    WidgetReader::setPropsFromBinary(widget, loader, node);
    auto* layout = static_cast<Layout*>(widget);
    beginSetBasicProperties(widget);
    // The colours start at zero here, without the defaults for each class that the JSON path uses:
    // a tree with just "bgColorR" 200 gives (200, 0, 0).
    Color3B color(0, 0, 0);
    Color3B start(0, 0, 0);
    Color3B end(0, 0, 0);
    mirel2d::Vec2 vector;
    // Starting from the layout's own value means a tree without "bgColorOpacity" leaves that
    // opacity as it was.
    int opacity = layout->getBackGroundColorOpacity();
    mirel2d::Rect caps;
    int layoutType = 0;
    // Text becomes an integer and then its low eight bits, so "300" is stored as 44.
    const auto component = [this](const std::string& value) { return static_cast<uint8_t>(valueToInt(value)); };
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        // "adaptScreen", "width" and "height" are common keys: the end step sizes the layout.
        if (setBasicPropertyFromBinary(widget, loader, &child)) {
            continue;
        }
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        if (key == "clipAble") {
            layout->setClippingEnabled(valueToBool(value));
        } else if (key == "backGroundScale9Enable") {
            layout->setBackGroundImageScale9Enabled(valueToBool(value));
        } else if (key == "colorType") {
            layout->setBackGroundColorType(static_cast<Layout::BackGroundColorType>(valueToInt(value)));
        } else if (key == "backGroundImageData") {
            int type = 0;
            const std::string path = getResourcePathOfNode(loader, &child, &type);
            layout->setBackGroundImage(path, static_cast<TextureResType>(type));
        } else if (key == "bgColorR") {
            color.r = component(value);
        } else if (key == "bgColorG") {
            color.g = component(value);
        } else if (key == "bgColorB") {
            color.b = component(value);
        } else if (key == "bgStartColorR") {
            start.r = component(value);
        } else if (key == "bgStartColorG") {
            start.g = component(value);
        } else if (key == "bgStartColorB") {
            start.b = component(value);
        } else if (key == "bgEndColorR") {
            end.r = component(value);
        } else if (key == "bgEndColorG") {
            end.g = component(value);
        } else if (key == "bgEndColorB") {
            end.b = component(value);
        } else if (key == "vectorX") {
            vector.x = valueToFloat(value);
        } else if (key == "vectorY") {
            vector.y = valueToFloat(value);
        } else if (key == "bgColorOpacity") {
            opacity = valueToInt(value);
        } else if (key == "layoutType") {
            layoutType = valueToInt(value);
        } else {
            // Keys unknown to the chain end here as well. The result is ignored, so a key that
            // isn't an inset is passed over silently.
            collectCapInset(key, value, caps);
        }
    }
    // From here the collected values are applied. Doing it after the loop makes the result
    // independent of the order in which the components are stored.
    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(color);
    layout->setBackGroundColorVector(vector);
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
    // _color and _opacity are fields of the reader, not locals of this loop, and the reader is
    // shared between widgets. They are read here, before endSetBasicProperties closes this
    // widget's pass.
    layout->setBackGroundImageColor(_color);
    layout->setBackGroundImageOpacity(static_cast<uint8_t>(_opacity));
    // The flag is asked of the layout after the loop, so "backGroundScale9Enable" counts even when
    // it is stored behind the insets.
    if (layout->isBackGroundImageScale9Enabled()) {
        layout->setBackGroundImageCapInsets(caps);
    }
    layout->setLayoutType(static_cast<Layout::Type>(layoutType));
    endSetBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> PageViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    return writePanel(objectData, builder);
}

void PageViewReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) {
    setPanelWithFlatBuffers(*this, node, options, true);
}

mirel2d::Node* PageViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    // Passing this reader along makes the new page view get its properties from PageViewReader,
    // and so the labelled form of the background.
    return createWidgetWithFlatBuffers<mirel2d::ui::PageView>(*this, options);
}

void PageViewReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    LayoutReader::getInstance()->setPropsFromJsonDictionary(widget, options);
}

void PageViewReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                        const BinaryTreeNode* node) {
    // The begin and end steps run on the LayoutReader singleton, so the state kept during the pass
    // lives in that object and not in this one.
    LayoutReader::getInstance()->setPropsFromBinary(widget, loader, node);
}

}  // namespace mirelstudio
