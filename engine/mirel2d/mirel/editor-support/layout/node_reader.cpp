/*
 * Applies the common options of a layout entry to a node and creates the plain node kind.
 * CommonStructs first turns the table into six values with fallbacks, so the setters need no null
 * checks for them. Several setters are skipped when the value equals an expected default, which
 * makes the code fit for newly created nodes: one that already had another scale, skew, z-order,
 * visibility or opacity would keep it. The layout component comes last because it takes its design
 * size from the node's content size.
 */
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/layout_component.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::LayoutComponent;

// "BothEdge" maps to Center; an empty or unknown name maps to None.
LayoutComponent::HorizontalEdge horizontalEdge(const std::string& name) {
    if (name == "LeftEdge") {
        return LayoutComponent::HorizontalEdge::Left;
    }
    if (name == "RightEdge") {
        return LayoutComponent::HorizontalEdge::Right;
    }
    return name == "BothEdge" ? LayoutComponent::HorizontalEdge::Center : LayoutComponent::HorizontalEdge::None;
}

// Same rule as for the horizontal edge, with "TopEdge" and "BottomEdge" as the single sides.
LayoutComponent::VerticalEdge verticalEdge(const std::string& name) {
    if (name == "TopEdge") {
        return LayoutComponent::VerticalEdge::Top;
    }
    if (name == "BottomEdge") {
        return LayoutComponent::VerticalEdge::Bottom;
    }
    return name == "BothEdge" ? LayoutComponent::VerticalEdge::Center : LayoutComponent::VerticalEdge::None;
}

}  // namespace

void NodeReader::setLayoutComponentProps(mirel2d::Node* node, const csb::LayoutComponentTable& table) {
    LayoutComponent* layout = LayoutComponent::bindLayoutComponent(node);
    // Without a component there is nothing to set, and the node keeps the properties it already
    // has.
    if (layout == nullptr) {
        return;
    }
    layout->setPositionPercentXEnabled(table.positionXPercentEnabled());
    layout->setPositionPercentYEnabled(table.positionYPercentEnabled());
    layout->setPositionPercentX(table.positionXPercent());
    layout->setPositionPercentY(table.positionYPercent());
    layout->setPercentWidthEnabled(table.sizeXPercentEnabled());
    layout->setPercentHeightEnabled(table.sizeYPercentEnabled());
    layout->setPercentWidth(table.sizeXPercent());
    layout->setPercentHeight(table.sizeYPercent());
    layout->setStretchWidthEnabled(table.stretchHorizontalEnabled());
    layout->setStretchHeightEnabled(table.stretchVerticalEnabled());
    layout->setHorizontalEdge(horizontalEdge(textOf(table.horizontalEdge())));
    layout->setVerticalEdge(verticalEdge(textOf(table.verticalEdge())));
    layout->setTopMargin(table.topMargin());
    layout->setBottomMargin(table.bottomMargin());
    layout->setLeftMargin(table.leftMargin());
    layout->setRightMargin(table.rightMargin());
    // The node's content size must already be set when this runs; a later change to it would not
    // reach the design size recorded here.
    layout->setDesignSize(node->getContentSize());
}

// Each struct is copied out of the buffer, so the values do not depend on it afterwards. The
// fallback is chosen per struct: a table with a position but no scale gives that position and a
// scale of 1.
CommonStructs::CommonStructs(const csb::WidgetOptions* options)
    : position(options && options->position() ? *options->position() : csb::Position(0, 0)),
      scale(options && options->scale() ? *options->scale() : csb::Scale(1, 1)),
      skew(options && options->rotationSkew() ? *options->rotationSkew() : csb::RotationSkew(0, 0)),
      anchor(options && options->anchorPoint() ? *options->anchorPoint() : csb::AnchorPoint(0, 0)),
      // An entry without the colour reads as the writer's starting colour: white, opaque, so that its
      // children do not take black through the colour cascade.
      color(options && options->color() ? *options->color() : csb::Color(255, 255, 255, 255)),
      size(options && options->size() ? *options->size() : csb::FlatSize(0, 0)) {}

NodeReader* NodeReader::getInstance() {
    // Created on first use and not deleted here, so the pointer stays usable for later lookups.
    static NodeReader* instance = new NodeReader();
    return instance;
}

// Despite its name, this hands out the shared reader and not a new object.
mirel2d::Ref* NodeReader::createInstance() { return getInstance(); }

// Accepts a null table, in which case the fallbacks below are applied: an empty name, position and
// size zero, white, visible and opaque.
void NodeReader::setPropsWithFlatBuffers(mirel2d::Node* node, const flatbuffers::Table* table) {
    const auto* options = reinterpret_cast<const csb::WidgetOptions*>(table);
    const CommonStructs values(options);
    const csb::Position& position = values.position;
    const csb::Scale& scale = values.scale;
    const csb::RotationSkew& skew = values.skew;
    const csb::AnchorPoint& anchor = values.anchor;
    const csb::Color& color = values.color;
    const csb::FlatSize& size = values.size;

    node->setName(options ? textOf(options->name()) : std::string());
    node->setPosition(mirel2d::Vec2(position.x(), position.y()));
    // Each axis is tested on its own, so a scale of (2, 1) calls only setScaleX.
    if (scale.scaleX() != 1.0f) {
        node->setScaleX(scale.scaleX());
    }
    if (scale.scaleY() != 1.0f) {
        node->setScaleY(scale.scaleY());
    }
    if (skew.rotationSkewX() != 0.0f) {
        node->setRotationSkewX(skew.rotationSkewX());
    }
    if (skew.rotationSkewY() != 0.0f) {
        node->setRotationSkewY(skew.rotationSkewY());
    }
    // The node's own default anchor stands for the editor's centred one.
    if (anchor.scaleX() != 0.5f || anchor.scaleY() != 0.5f) {
        node->setAnchorPoint(mirel2d::Vec2(anchor.scaleX(), anchor.scaleY()));
    }
    const int32_t zOrder = options ? options->zOrder() : 0;
    if (zOrder != 0) {
        node->setLocalZOrder(zOrder);
    }
    if (options != nullptr && !options->visible()) {
        node->setVisible(false);
    }
    node->setContentSize(mirel2d::Size(size.width(), size.height()));
    const uint8_t alpha = options ? options->alpha() : 255;
    if (alpha != 255) {
        node->setOpacity(alpha);
    }
    // Only red, green and blue are used from the colour; opacity comes from the separate alpha
    // field.
    node->setColor(mirel2d::Color3B(color.r(), color.g(), color.b()));
    node->setTag(options ? options->tag() : 0);
    // The action tag is kept apart from the ordinary tag, in the node's user object. One is
    // attached even without options, with action tag 0.
    node->setUserObject(timeline::ActionTimelineData::create(options ? options->actionTag() : 0));
    // With both cascades on, the node's colour and opacity also affect its children.
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    if (options != nullptr && options->layoutComponent() != nullptr) {
        setLayoutComponentProps(node, *options->layoutComponent());
    }
}

mirel2d::Node* NodeReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    return createPlainNode(*this, options);
}

// The properties are applied through the reader passed in, so another reader's own override runs
// on the plain node. Returns null if the node could not be created.
mirel2d::Node* NodeReader::createPlainNode(NodeReaderProtocol& reader, const flatbuffers::Table* options) {
    mirel2d::Node* node = mirel2d::Node::create();
    if (node != nullptr) {
        reader.setPropsWithFlatBuffers(node, options);
    }
    return node;
}

}  // namespace mirelstudio
