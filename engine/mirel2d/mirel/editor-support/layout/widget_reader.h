#pragma once

#include <functional>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader_protocol.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_reader_protocol.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirelstudio {

// The reader of the plain widget and the base of every widget reader: the properties all widgets
// share, in the three forms of a layout, and how property texts become numbers and truth values.
// The fields collect one binary-tree widget's values; each widget starts from their defaults.
class WidgetReader : public mirel2d::Ref, public WidgetReaderProtocol, public NodeReaderProtocol {
public:
    WidgetReader();
    // The truth converter is bound to this reader.
    WidgetReader(const WidgetReader&) = delete;
    WidgetReader& operator=(const WidgetReader&) = delete;

    static WidgetReader* getInstance();
    static mirel2d::Ref* createInstance();

    void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    virtual void setColorPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) override;
    // options: a WidgetOptions table; absent, every property takes its empty value (scale 1).
    void setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* options) override;
    mirel2d::Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    // The binary-tree form's bracket around a widget's keys.
    void beginSetBasicProperties(mirel2d::ui::Widget* widget);
    void endSetBasicProperties(mirel2d::ui::Widget* widget);
    // One common key of a binary-tree node applied or collected; false for any other key.
    bool setBasicPropertyFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* child);

    // A binary-tree key of cap insets ("capInsetsX", "capInsetsY", "capInsetsWidth",
    // "capInsetsHeight") collected into the rectangle; false for any other key.
    bool collectCapInset(const std::string& key, const std::string& value, mirel2d::Rect& insets) const;
    // The JSON dictionary's cap insets: x and y 0 and the given width and height when absent.
    static mirel2d::Rect capInsetsFromJson(const rapidjson::Value& options, float defaultSize);

    void setAnchorPointForWidget(mirel2d::ui::Widget* widget, const rapidjson::Value& options);

    // A resource's file name: under the GUI reader's folder for a local file (type 0), alone for a
    // sprite frame (type 1), empty for other types and for a missing name.
    std::string getResourcePath(const rapidjson::Value& dict, const std::string& key, int type) const;
    // The same for a binary-tree node's value; names shorter than three characters give "".
    std::string getResourcePath(BinaryTreeLoader* loader, const BinaryTreeNode* node, int type) const;
    // The path and type of a binary-tree resource node ("path", "resourceType" children).
    std::string getResourcePathOfNode(BinaryTreeLoader* loader, const BinaryTreeNode* resource, int* type) const;

    // atoi of the text up to its first NUL.
    std::function<int(const std::string&)> valueToInt;
    // True exactly when the reader's current valueToInt gives 1.
    std::function<bool(const std::string&)> valueToBool;
    // The toolkit's atof (seven decimals kept), narrowed to float.
    std::function<float(const std::string&)> valueToFloat;

protected:
    float _sizePercentX = 0.0f;
    float _sizePercentY = 0.0f;
    float _positionPercentX = 0.0f;
    float _positionPercentY = 0.0f;
    float _width = 0.0f;
    float _height = 0.0f;
    mirel2d::Color3B _color = mirel2d::Color3B::WHITE;
    int _opacity = 255;
    mirel2d::Vec2 _position;
    bool _isAdaptScreen = false;
    mirel2d::Vec2 _originalAnchorPoint;

private:
    void setLayoutParameterFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                      const BinaryTreeNode* parameter);
};

// The children of a binary-tree node, for range-for.
struct BinaryChildren {
    BinaryChildren(BinaryTreeLoader* loader, const BinaryTreeNode* node);
    const BinaryTreeNode* begin() const { return first; }
    const BinaryTreeNode* end() const { return first + count; }

    const BinaryTreeNode* first = nullptr;
    int count = 0;
};

}  // namespace mirelstudio
