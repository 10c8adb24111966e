#pragma once

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/widget_reader.h"

namespace mirelstudio {

// One shared instance per reader kind; the object factory's lookups give it.
template <typename Reader>
class SharedWidgetReader : public WidgetReader {
public:
    static Reader* getInstance() {
        static Reader* instance = new Reader();
        return instance;
    }
    static mirel2d::Ref* createInstance() { return getInstance(); }
};

// A new widget of the kind with the options applied by the reader's own (virtual) apply.
template <typename Kind>
mirel2d::Node* createWidgetWithFlatBuffers(NodeReaderProtocol& reader, const flatbuffers::Table* options) {
    Kind* widget = Kind::create();
    if (widget != nullptr) {
        reader.setPropsWithFlatBuffers(widget, options);
    }
    return widget;
}

// The readers of the widget kinds: each writes its kind's options from the editor's XML, creates
// the widget from them, and applies the table, a JSON dictionary or a binary-tree node to a widget
// in its kind's fixed order.

// Button textures load at once or through the deferred loader; a missing title font gets a
// "%s missed" label.
class ButtonReader : public SharedWidgetReader<ButtonReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// A missing check-box image gets a "%s missed" label in its place.
class CheckBoxReader : public SharedWidgetReader<CheckBoxReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
    // The resource type an XML "Type" text names.
    virtual int getResourceType(const std::string& key);
};

// A missing slider image gets a "%s missed" label in its place.
class SliderReader : public SharedWidgetReader<SliderReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// The image loads at once or through the deferred loader.
class ImageViewReader : public SharedWidgetReader<ImageViewReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// The bar's image loads at once or through the deferred loader.
class LoadingBarReader : public SharedWidgetReader<LoadingBarReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// The char map is always a local file.
class TextAtlasReader : public SharedWidgetReader<TextAtlasReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// The text's font is its file when that exists, else its name; the common colour colours the text.
class TextReader : public SharedWidgetReader<TextReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// A missing or unreadable bitmap font leaves an empty label in its place.
class TextBMFontReader : public SharedWidgetReader<TextBMFontReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// A missing font file leaves an empty label in its place.
class TextFieldReader : public SharedWidgetReader<TextFieldReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// The layout's background image loads at once or through the deferred loader.
class LayoutReader : public SharedWidgetReader<LayoutReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// Reads as the layout does; a missing background image gets a "%s missed" label.
class PageViewReader : public SharedWidgetReader<PageViewReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// The layout's properties, the inner container, direction and bounce; a missing background
// image gets a "%s missed" label.
class ScrollViewReader : public SharedWidgetReader<ScrollViewReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// The scroll view's properties, the direction and gravity from the editor's texts and the items'
// margin.
class ListViewReader : public SharedWidgetReader<ListViewReader> {
public:
    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace mirelstudio
