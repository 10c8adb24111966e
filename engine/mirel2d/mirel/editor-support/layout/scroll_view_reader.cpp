#include <tinyxml2.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/panel_options.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::ListView;
using mirel2d::ui::ScrollView;

mirel2d::Size innerSizeOf(const csb::FlatSize* size) {
    return size != nullptr ? mirel2d::Size(size->width(), size->height()) : mirel2d::Size(0.0f, 0.0f);
}

// The list's direction and gravity from the editor's texts; other texts leave them.
void setListLayoutFromTexts(ListView* list, const std::string& directionType, const std::string& horizontalType,
                            const std::string& verticalType) {
    using Gravity = ListView::Gravity;
    if (directionType.empty()) {
        list->setDirection(ScrollView::Direction::HORIZONTAL);
        if (verticalType.empty()) {
            list->setGravity(Gravity::TOP);
        } else if (verticalType == "Align_Bottom") {
            list->setGravity(Gravity::BOTTOM);
        } else if (verticalType == "Align_VerticalCenter") {
            list->setGravity(Gravity::CENTER_VERTICAL);
        }
    } else if (directionType == "Vertical") {
        list->setDirection(ScrollView::Direction::VERTICAL);
        if (horizontalType.empty()) {
            list->setGravity(Gravity::LEFT);
        } else if (horizontalType == "Align_Right") {
            list->setGravity(Gravity::RIGHT);
        } else if (horizontalType == "Align_HorizontalCenter") {
            list->setGravity(Gravity::CENTER_HORIZONTAL);
        }
    }
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> ScrollViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const PanelXml v = readPanelXml(objectData, builder);
    return xml::asTable(csb::CreateScrollViewOptions(
        builder, v.common, v.backGroundImage, v.clipEnabled, &v.bgColor, &v.bgStartColor, &v.bgEndColor, v.colorType,
        v.bgColorOpacity, &v.colorVector, &v.capInsets, &v.scale9Size, v.backGroundScale9Enabled, &v.innerSize,
        v.direction, v.bounceEnabled));
}

void ScrollViewReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* view = static_cast<ScrollView*>(node);
    const auto* options = reinterpret_cast<const csb::ScrollViewOptions*>(table);
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(view, nullptr);
        return;
    }
    setBackGroundWithFlatBuffers(view, *options, true);
    view->setInnerContainerSize(innerSizeOf(options->innerSize()));
    view->setDirection(static_cast<ScrollView::Direction>(options->direction()));
    view->setBounceEnabled(options->bounceEnabled());
    setPanelSizeWithFlatBuffers(*this, view, *options);
}

mirel2d::Node* ScrollViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<ScrollView>(*this, options);
}

void ScrollViewReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    LayoutReader::getInstance()->setPropsFromJsonDictionary(widget, options);
    auto* view = static_cast<ScrollView*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    view->setInnerContainerSize(mirel2d::Size(h->getFloatValue_json(options, "innerWidth", 200.0f),
                                              h->getFloatValue_json(options, "innerHeight", 200.0f)));
    view->setDirection(
        static_cast<ScrollView::Direction>(static_cast<int>(h->getFloatValue_json(options, "direction", 1.0f))));
    view->setBounceEnabled(h->getBooleanValue_json(options, "bounceEnable"));
    setColorPropsFromJsonDictionary(widget, options);
}

void ScrollViewReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                          const BinaryTreeNode* node) {
    LayoutReader::getInstance()->setPropsFromBinary(widget, loader, node);
    auto* view = static_cast<ScrollView*>(widget);
    mirel2d::Size inner(0.0f, 0.0f);
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        if (key == "innerWidth") {
            inner.width = valueToFloat(value);
        } else if (key == "innerHeight") {
            inner.height = valueToFloat(value);
        } else if (key == "direction") {
            view->setDirection(static_cast<ScrollView::Direction>(valueToInt(value)));
        } else if (key == "bounceEnable") {
            view->setBounceEnabled(valueToBool(value));
        }
    }
    view->setInnerContainerSize(inner);
}

flatbuffers::Offset<flatbuffers::Table> ListViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    const PanelXml v = readPanelXml(objectData, builder);
    // Only "DirectionType" orients a list: its scroll direction is always written 0.
    return xml::asTable(csb::CreateListViewOptions(
        builder, v.common, v.backGroundImage, v.clipEnabled, &v.bgColor, &v.bgStartColor, &v.bgEndColor, v.colorType,
        v.bgColorOpacity, &v.colorVector, &v.capInsets, &v.scale9Size, v.backGroundScale9Enabled, &v.innerSize, 0,
        v.bounceEnabled, v.itemMargin, v.directionType, v.horizontalType, v.verticalType));
}

void ListViewReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* list = static_cast<ListView*>(node);
    const auto* options = reinterpret_cast<const csb::ListViewOptions*>(table);
    if (options == nullptr) {
        WidgetReader::setPropsWithFlatBuffers(list, nullptr);
        return;
    }
    setBackGroundWithFlatBuffers(list, *options, true);
    list->setInnerContainerSize(innerSizeOf(options->innerSize()));
    list->setBounceEnabled(options->bounceEnabled());
    setListLayoutFromTexts(list, textOf(options->directionType()), textOf(options->horizontalType()),
                           textOf(options->verticalType()));
    list->setItemsMargin(static_cast<float>(options->itemMargin()));
    setPanelSizeWithFlatBuffers(*this, list, *options);
}

mirel2d::Node* ListViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createWidgetWithFlatBuffers<ListView>(*this, options);
}

void ListViewReader::setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) {
    ScrollViewReader::getInstance()->setPropsFromJsonDictionary(widget, options);
    auto* list = static_cast<ListView*>(widget);
    JsonValueHelper* h = JsonValueHelper::getInstance();
    list->setDirection(
        static_cast<ScrollView::Direction>(static_cast<int>(h->getFloatValue_json(options, "direction", 2.0f))));
    list->setGravity(static_cast<ListView::Gravity>(h->getIntValue_json(options, "gravity", 3)));
    list->setItemsMargin(h->getFloatValue_json(options, "itemMargin"));
}

void ListViewReader::setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                        const BinaryTreeNode* node) {
    ScrollViewReader::getInstance()->setPropsFromBinary(widget, loader, node);
    auto* list = static_cast<ListView*>(widget);
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        if (key == "direction") {
            list->setDirection(static_cast<ScrollView::Direction>(valueToInt(value)));
        } else if (key == "gravity") {
            list->setGravity(static_cast<ListView::Gravity>(valueToInt(value)));
        } else if (key == "itemMargin") {
            list->setItemsMargin(valueToFloat(value));
        }
    }
}

}  // namespace mirelstudio
