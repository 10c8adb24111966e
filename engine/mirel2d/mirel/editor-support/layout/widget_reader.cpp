#include "engine/mirel2d/mirel/editor-support/layout/widget_reader.h"

#include <cstdlib>

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/xml_values.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/ui/layout_parameter.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirelstudio {
namespace {

using mirel2d::Vec2;
using mirel2d::ui::LinearLayoutParameter;
using mirel2d::ui::RelativeLayoutParameter;
using mirel2d::ui::Widget;

JsonValueHelper* json() { return JsonValueHelper::getInstance(); }

mirel2d::Size windowSize() { return mirel2d::Director::getInstance()->getWinSize(); }

struct LayoutParameterValues {
    int type = 0;
    int gravity = 0;
    std::string relativeName;
    std::string relativeToName;
    int align = 0;
    mirel2d::ui::Margin margin;
};

mirel2d::ui::LayoutParameter* makeLayoutParameter(const LayoutParameterValues& v) {
    if (v.type == 1) {
        LinearLayoutParameter* linear = LinearLayoutParameter::create();
        linear->setGravity(static_cast<LinearLayoutParameter::LinearGravity>(v.gravity));
        linear->setMargin(v.margin);
        return linear;
    }
    if (v.type == 2) {
        RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
        relative->setRelativeName(v.relativeName);
        relative->setRelativeToWidgetName(v.relativeToName);
        relative->setAlign(static_cast<RelativeLayoutParameter::RelativeAlign>(v.align));
        relative->setMargin(v.margin);
        return relative;
    }
    return nullptr;
}

}  // namespace

BinaryChildren::BinaryChildren(BinaryTreeLoader* loader, const BinaryTreeNode* node) {
    if (loader != nullptr && node != nullptr) {
        count = loader->getChildNum(node);
        first = count > 0 ? loader->getChildArray(node) : nullptr;
        if (first == nullptr) {
            count = 0;
        }
    }
}

WidgetReader::WidgetReader() {
    valueToInt = [](const std::string& text) { return std::atoi(text.c_str()); };
    valueToBool = [this](const std::string& text) { return valueToInt(text) == 1; };
    valueToFloat = [](const std::string& text) { return static_cast<float>(mirel2d::utils::atof(text.c_str())); };
}

WidgetReader* WidgetReader::getInstance() {
    static WidgetReader* instance = new WidgetReader();
    return instance;
}

mirel2d::Ref* WidgetReader::createInstance() { return getInstance(); }

void WidgetReader::setPropsFromJsonDictionary(Widget* widget, const rapidjson::Value& options) {
    JsonValueHelper* h = json();
    if (h->checkObjectExist_json(options, "ignoreSize")) {
        widget->ignoreContentAdaptWithSize(h->getBooleanValue_json(options, "ignoreSize"));
    }
    widget->setSizeType(static_cast<Widget::SizeType>(h->getIntValue_json(options, "sizeType")));
    widget->setPositionType(static_cast<Widget::PositionType>(h->getIntValue_json(options, "positionType")));
    widget->setSizePercent(
        Vec2(h->getFloatValue_json(options, "sizePercentX"), h->getFloatValue_json(options, "sizePercentY")));
    widget->setPositionPercent(
        Vec2(h->getFloatValue_json(options, "positionPercentX"), h->getFloatValue_json(options, "positionPercentY")));
    if (h->getBooleanValue_json(options, "adaptScreen")) {
        widget->setContentSize(windowSize());
    } else {
        widget->setContentSize(
            mirel2d::Size(h->getFloatValue_json(options, "width"), h->getFloatValue_json(options, "height")));
    }
    widget->setTag(h->getIntValue_json(options, "tag"));
    widget->setActionTag(h->getIntValue_json(options, "actiontag"));
    widget->setTouchEnabled(h->getBooleanValue_json(options, "touchAble"));
    widget->setName(h->getStringValue_json(options, "name", "default"));
    widget->setPosition(Vec2(h->getFloatValue_json(options, "x"), h->getFloatValue_json(options, "y")));
    widget->setScaleX(h->getFloatValue_json(options, "scaleX", 1.0f));
    widget->setScaleY(h->getFloatValue_json(options, "scaleY", 1.0f));
    widget->setRotation(h->getFloatValue_json(options, "rotation"));
    if (h->checkObjectExist_json(options, "visible")) {
        widget->setVisible(h->getBooleanValue_json(options, "visible"));
    }
    widget->setLocalZOrder(h->getIntValue_json(options, "ZOrder"));
    if (h->checkObjectExist_json(options, "layoutParameter")) {
        const rapidjson::Value& p = h->getSubDictionary_json(options, "layoutParameter");
        LayoutParameterValues v;
        v.type = h->getIntValue_json(p, "type");
        v.gravity = h->getIntValue_json(p, "gravity");
        v.relativeName = h->getStringValue_json(p, "relativeName", "");
        v.relativeToName = h->getStringValue_json(p, "relativeToName", "");
        v.align = h->getIntValue_json(p, "align");
        v.margin = mirel2d::ui::Margin(h->getFloatValue_json(p, "marginLeft"), h->getFloatValue_json(p, "marginTop"),
                                       h->getFloatValue_json(p, "marginRight"), h->getFloatValue_json(p, "marginDown"));
        if (mirel2d::ui::LayoutParameter* parameter = makeLayoutParameter(v)) {
            widget->setLayoutParameter(parameter);
        }
    }
}

void WidgetReader::setColorPropsFromJsonDictionary(Widget* widget, const rapidjson::Value& options) {
    JsonValueHelper* h = json();
    if (h->checkObjectExist_json(options, "opacity")) {
        widget->setOpacity(static_cast<uint8_t>(h->getIntValue_json(options, "opacity")));
    }
    widget->setColor(mirel2d::Color3B(static_cast<uint8_t>(h->getIntValue_json(options, "colorR", 255)),
                                      static_cast<uint8_t>(h->getIntValue_json(options, "colorG", 255)),
                                      static_cast<uint8_t>(h->getIntValue_json(options, "colorB", 255))));
    setAnchorPointForWidget(widget, options);
    widget->setFlippedX(h->getBooleanValue_json(options, "flipX"));
    widget->setFlippedY(h->getBooleanValue_json(options, "flipY"));
}

void WidgetReader::setAnchorPointForWidget(Widget* widget, const rapidjson::Value& options) {
    JsonValueHelper* h = json();
    const bool hasX = h->checkObjectExist_json(options, "anchorPointX");
    const bool hasY = h->checkObjectExist_json(options, "anchorPointY");
    const Vec2 current = widget->getAnchorPoint();
    const float x = hasX ? h->getFloatValue_json(options, "anchorPointX") : current.x;
    const float y = hasY ? h->getFloatValue_json(options, "anchorPointY") : current.y;
    if (hasX || hasY) {
        widget->setAnchorPoint(Vec2(x, y));
    }
}

std::string WidgetReader::getResourcePath(const rapidjson::Value& dict, const std::string& key, int type) const {
    const char* name = json()->getStringValue_json(dict, key.c_str());
    if (name == nullptr) {
        return {};
    }
    if (type == 0) {
        return GUIReader::getInstance()->getFilePath() + name;
    }
    return type == 1 ? std::string(name) : std::string();
}

std::string WidgetReader::getResourcePath(BinaryTreeLoader* loader, const BinaryTreeNode* node, int type) const {
    const std::string value = node != nullptr ? loader->getValue(node) : "";
    if (value.size() < 3) {
        return {};
    }
    if (type == 0) {
        return GUIReader::getInstance()->getFilePath() + value;
    }
    return type == 1 ? value : std::string();
}

std::string WidgetReader::getResourcePathOfNode(BinaryTreeLoader* loader, const BinaryTreeNode* resource,
                                                int* type) const {
    const BinaryTreeNode* path = nullptr;
    int resourceType = 0;
    for (const BinaryTreeNode& child : BinaryChildren(loader, resource)) {
        const std::string key = loader->getName(&child);
        if (key == "path") {
            path = &child;
        } else if (key == "resourceType") {
            resourceType = valueToInt(loader->getValue(&child));
        }
    }
    if (type != nullptr) {
        *type = resourceType;
    }
    return getResourcePath(loader, path, resourceType);
}

bool WidgetReader::collectCapInset(const std::string& key, const std::string& value, mirel2d::Rect& insets) const {
    if (key == "capInsetsX") {
        insets.origin.x = valueToFloat(value);
    } else if (key == "capInsetsY") {
        insets.origin.y = valueToFloat(value);
    } else if (key == "capInsetsWidth") {
        insets.size.width = valueToFloat(value);
    } else if (key == "capInsetsHeight") {
        insets.size.height = valueToFloat(value);
    } else {
        return false;
    }
    return true;
}

mirel2d::Rect WidgetReader::capInsetsFromJson(const rapidjson::Value& options, float defaultSize) {
    JsonValueHelper* h = json();
    return mirel2d::Rect(h->getFloatValue_json(options, "capInsetsX"), h->getFloatValue_json(options, "capInsetsY"),
                         h->getFloatValue_json(options, "capInsetsWidth", defaultSize),
                         h->getFloatValue_json(options, "capInsetsHeight", defaultSize));
}

void WidgetReader::beginSetBasicProperties(Widget* widget) {
    // Values a widget's keys do not give start from their defaults, never from the previous widget.
    _sizePercentX = _sizePercentY = 0.0f;
    _positionPercentX = _positionPercentY = 0.0f;
    _width = _height = 0.0f;
    _isAdaptScreen = false;
    _position = widget->getPosition();
    _color = mirel2d::Color3B::WHITE;
    widget->setColor(_color);
    _opacity = widget->getOpacity();
    _originalAnchorPoint = widget->getAnchorPoint();
}

void WidgetReader::endSetBasicProperties(Widget* widget) {
    widget->setPositionPercent(Vec2(_positionPercentX, _positionPercentY));
    widget->setSizePercent(Vec2(_sizePercentX, _sizePercentY));
    if (_isAdaptScreen) {
        _width = windowSize().width;
        _height = windowSize().height;
    }
    widget->setColor(_color);
    widget->setOpacity(static_cast<uint8_t>(_opacity));
    if (!widget->isIgnoreContentAdaptWithSize()) {
        widget->setContentSize(mirel2d::Size(_width, _height));
    }
    widget->setPosition(_position);
    widget->setAnchorPoint(_originalAnchorPoint);
}

void WidgetReader::setLayoutParameterFromBinary(Widget* widget, BinaryTreeLoader* loader,
                                                const BinaryTreeNode* parameter) {
    LayoutParameterValues v;
    for (const BinaryTreeNode& child : BinaryChildren(loader, parameter)) {
        const std::string key = loader->getName(&child);
        const std::string value = loader->getValue(&child);
        if (key == "type") {
            v.type = valueToInt(value);
        } else if (key == "gravity") {
            v.gravity = valueToInt(value);
        } else if (key == "relativeName") {
            v.relativeName = value;
        } else if (key == "relativeToName") {
            v.relativeToName = value;
        } else if (key == "align") {
            v.align = valueToInt(value);
        } else if (key == "marginLeft") {
            v.margin.left = valueToFloat(value);
        } else if (key == "marginTop") {
            v.margin.top = valueToFloat(value);
        } else if (key == "marginRight") {
            v.margin.right = valueToFloat(value);
        } else if (key == "marginDown") {
            v.margin.bottom = valueToFloat(value);
        }
    }
    if (mirel2d::ui::LayoutParameter* made = makeLayoutParameter(v)) {
        widget->setLayoutParameter(made);
    }
}

bool WidgetReader::setBasicPropertyFromBinary(Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* child) {
    const std::string key = loader->getName(child);
    const std::string value = loader->getValue(child);
    if (key == "ignoreSize") {
        widget->ignoreContentAdaptWithSize(valueToBool(value));
    } else if (key == "sizeType") {
        widget->setSizeType(static_cast<Widget::SizeType>(valueToInt(value)));
    } else if (key == "positionType") {
        widget->setPositionType(static_cast<Widget::PositionType>(valueToInt(value)));
    } else if (key == "sizePercentX") {
        _sizePercentX = valueToFloat(value);
    } else if (key == "sizePercentY") {
        _sizePercentY = valueToFloat(value);
    } else if (key == "positionPercentX") {
        _positionPercentX = valueToFloat(value);
    } else if (key == "positionPercentY") {
        _positionPercentY = valueToFloat(value);
    } else if (key == "adaptScreen") {
        _isAdaptScreen = valueToBool(value);
    } else if (key == "width") {
        _width = valueToFloat(value);
    } else if (key == "height") {
        _height = valueToFloat(value);
    } else if (key == "x") {
        _position.x = valueToFloat(value);
    } else if (key == "y") {
        _position.y = valueToFloat(value);
    } else if (key == "tag") {
        widget->setTag(valueToInt(value));
    } else if (key == "actiontag") {
        widget->setActionTag(valueToInt(value));
    } else if (key == "touchAble") {
        widget->setTouchEnabled(valueToBool(value));
    } else if (key == "name") {
        widget->setName(value.empty() ? "default" : value);
    } else if (key == "scaleX") {
        widget->setScaleX(valueToFloat(value));
    } else if (key == "scaleY") {
        widget->setScaleY(valueToFloat(value));
    } else if (key == "rotation") {
        widget->setRotation(valueToFloat(value));
    } else if (key == "visible") {
        widget->setVisible(valueToBool(value));
    } else if (key == "ZOrder") {
        widget->setLocalZOrder(valueToInt(value));
    } else if (key == "layoutParameter") {
        setLayoutParameterFromBinary(widget, loader, child);
    } else if (key == "opacity") {
        _opacity = valueToInt(value);
    } else if (key == "colorR") {
        _color.r = static_cast<uint8_t>(valueToInt(value));
    } else if (key == "colorG") {
        _color.g = static_cast<uint8_t>(valueToInt(value));
    } else if (key == "colorB") {
        _color.b = static_cast<uint8_t>(valueToInt(value));
    } else if (key == "flipX") {
        widget->setFlippedX(valueToBool(value));
    } else if (key == "flipY") {
        widget->setFlippedY(valueToBool(value));
    } else if (key == "anchorPointX") {
        _originalAnchorPoint.x = valueToFloat(value);
    } else if (key == "anchorPointY") {
        _originalAnchorPoint.y = valueToFloat(value);
    } else {
        return false;
    }
    return true;
}

void WidgetReader::setPropsFromBinary(Widget* widget, BinaryTreeLoader* loader, const BinaryTreeNode* node) {
    beginSetBasicProperties(widget);
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        setBasicPropertyFromBinary(widget, loader, &child);
    }
    endSetBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> WidgetReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder& builder) {
    return xml::asTable(NodeReader::writeCommonOptions(objectData, builder, true));
}

void WidgetReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    auto* widget = static_cast<Widget*>(node);
    const auto* options = reinterpret_cast<const csb::WidgetOptions*>(table);
    const CommonStructs values(options);
    // The file's bytes go when the load ends: the widget keeps its own copy.
    widget->setCustomProperty(options != nullptr ? textOf(options->customProperty()) : std::string());
    widget->setCascadeColorEnabled(true);
    widget->setCascadeOpacityEnabled(true);
    widget->setAnchorPoint(Vec2(0.0f, 0.0f));
    widget->setUnifySizeEnabled(true);
    widget->ignoreContentAdaptWithSize(options != nullptr && options->ignoreSize());
    widget->setUnifySizeEnabled(false);
    widget->setLayoutComponentEnabled(true);
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(mirel2d::Size(values.size.width(), values.size.height()));
    widget->setTag(options != nullptr ? options->tag() : 0);
    const int actionTag = options != nullptr ? options->actionTag() : 0;
    widget->setActionTag(actionTag);
    widget->setUserObject(timeline::ActionTimelineData::create(actionTag));
    widget->setTouchEnabled(options != nullptr && options->touchEnabled());
    widget->setName(options != nullptr ? textOf(options->name()) : std::string());
    widget->setPosition(Vec2(values.position.x(), values.position.y()));
    widget->setScaleX(values.scale.scaleX());
    widget->setScaleY(values.scale.scaleY());
    widget->setRotationSkewX(values.skew.rotationSkewX());
    widget->setRotationSkewY(values.skew.rotationSkewY());
    widget->setVisible(options == nullptr || options->visible());
    widget->setLocalZOrder(options != nullptr ? options->zOrder() : 0);
    widget->setColor(mirel2d::Color3B(values.color.r(), values.color.g(), values.color.b()));
    widget->setOpacity(options != nullptr ? options->alpha() : 255);
    widget->setAnchorPoint(Vec2(values.anchor.scaleX(), values.anchor.scaleY()));
    widget->setFlippedX(options != nullptr && options->flipX());
    widget->setFlippedY(options != nullptr && options->flipY());
    widget->setCallbackType(options != nullptr ? textOf(options->callBackType()) : std::string());
    widget->setCallbackName(options != nullptr ? textOf(options->callBackName()) : std::string());
    if (options != nullptr && options->layoutComponent() != nullptr) {
        const csb::LayoutComponentTable& layout = *options->layoutComponent();
        const bool sizePercent = layout.sizeXPercentEnabled() && layout.sizeYPercentEnabled();
        const bool positionPercent = layout.positionXPercentEnabled() && layout.positionYPercentEnabled();
        widget->setSizeType(sizePercent ? Widget::SizeType::PERCENT : Widget::SizeType::ABSOLUTE);
        widget->setPositionType(positionPercent ? Widget::PositionType::PERCENT : Widget::PositionType::ABSOLUTE);
        widget->setSizePercent(Vec2(layout.sizeXPercent(), layout.sizeYPercent()));
        widget->setPositionPercent(Vec2(layout.positionXPercent(), layout.positionYPercent()));
        NodeReader::setLayoutComponentProps(widget, layout);
    }
}

mirel2d::Node* WidgetReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    Widget* widget = Widget::create();
    if (widget != nullptr) {
        setPropsWithFlatBuffers(widget, options);
    }
    return widget;
}

}  // namespace mirelstudio
