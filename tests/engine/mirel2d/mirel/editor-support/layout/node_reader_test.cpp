/*
 * Checks how the node reader carries a WidgetOptions table over to a node. Each test builds a
 * small table in memory with widgetOptions, passes its root to the reader and looks at the
 * resulting node. The tests cover the anchor rule, the common properties, the values used for
 * absent parts and the layout component. The buffer must outlive the read, because the table is
 * only a pointer into it.
 */
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"

#include <gtest/gtest.h>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/layout_component.h"

namespace mirelstudio {
namespace {

namespace csb = mirelstudio::csb;

// What a test may vary in the table; the other values are fixed in widgetOptions. It is an
// aggregate, so {c.file} sets the anchor and leaves the rest at these defaults.
struct Written {
    csb::AnchorPoint anchor{0, 0};
    bool visible = true;
    uint8_t alpha = 255;
    // False leaves out the position, scale, skew, anchor, colour and size together.
    bool structs = true;
};

// A WidgetOptions buffer as the editor writes it; without structs as a hand-made one may be.
flatbuffers::DetachedBuffer widgetOptions(
    const Written& written,
    flatbuffers::Offset<csb::LayoutComponentTable> (*layout)(flatbuffers::FlatBufferBuilder&) = nullptr) {
    flatbuffers::FlatBufferBuilder builder;
    const csb::Position position(3, 4);
    const csb::Scale scale(2, 1);
    const csb::RotationSkew skew(0, 30);
    const csb::Color color(255, 10, 20, 30);
    const csb::FlatSize size(40, 50);
    // FlatBuffers does not allow one table to be started inside another, so the layout table is
    // finished before the options begin. An offset of 0 leaves the field absent.
    const auto layoutTable = layout != nullptr ? layout(builder) : 0;
    const bool s = written.structs;
    // Structs are passed by pointer and stored inline, and a null pointer means that the field is
    // not written. The plain numbers are an action tag of 7, a z-order of 5 and a tag of 9, all
    // different so that a mix-up shows.
    builder.Finish(csb::CreateWidgetOptions(builder, builder.CreateString("n"), 7, s ? &skew : nullptr, 5,
                                            written.visible, written.alpha, 9, s ? &position : nullptr,
                                            s ? &scale : nullptr, s ? &written.anchor : nullptr, s ? &color : nullptr,
                                            s ? &size : nullptr, false, false, false, false, 0, 0, 0, 0, layoutTable));
    return builder.Release();
}

// The result points into the buffer and owns nothing, so the buffer has to be kept in a variable
// while the table is read.
const flatbuffers::Table* table(const flatbuffers::DetachedBuffer& buffer) {
    return flatbuffers::GetRoot<flatbuffers::Table>(buffer.data());
}

// A centred anchor in the file leaves the node's own; any other is set.
TEST(MirelNodeReaderTest, TheAnchorRule) {
    struct Case {
        csb::AnchorPoint file;
        mirel2d::Vec2 expected;
    } cases[] = {
        {{0.5f, 0.5f}, {0.25f, 0.75f}},
        {{0.5f, 0.6f}, {0.5f, 0.6f}},
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        mirel2d::Node* node = mirel2d::Node::create();
        // Neither value is 0.5 or 0, so an anchor that was left alone can be told from one that
        // was set. The second case has 0.5 on one axis only and must still be set.
        node->setAnchorPoint({0.25f, 0.75f});
        const auto buffer = widgetOptions({c.file});
        NodeReader::getInstance()->setPropsWithFlatBuffers(node, table(buffer));
        EXPECT_EQ(node->getAnchorPoint(), c.expected) << c.file.scaleX() << "," << c.file.scaleY();
    }
}

TEST(MirelNodeReaderTest, CommonPropertiesReachTheNode) {
    const auto buffer = widgetOptions({{0, 0}, false, 0});
    mirel2d::Node* node = NodeReader::getInstance()->createNodeWithFlatBuffers(table(buffer));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "n");
    EXPECT_EQ(node->getPosition(), mirel2d::Vec2(3, 4));
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getRotationSkewY(), 30.0f);
    EXPECT_EQ(node->getLocalZOrder(), 5);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 0);
    // The colour struct is written alpha first, as 255, 10, 20, 30. Its alpha does not reach the
    // node: the opacity above is 0, from the table's separate alpha field.
    EXPECT_EQ(node->getColor(), mirel2d::Color3B(10, 20, 30));
    EXPECT_EQ(node->getContentSize(), mirel2d::Size(40, 50));
    EXPECT_EQ(node->getTag(), 9);
    auto* data = dynamic_cast<timeline::ActionTimelineData*>(node->getUserObject());
    ASSERT_NE(data, nullptr);
    // The action tag is kept in a user object, apart from the node's own tag of 9.
    EXPECT_EQ(data->getActionTag(), 7);
    EXPECT_TRUE(node->isCascadeColorEnabled());
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
    EXPECT_EQ(node->getComponent("__ui_layout"), nullptr);
}

// Absent structs and an absent table read as empty values with scale 1 and the writer's white: a
// child of such an entry keeps its own colour through the cascade.
TEST(MirelNodeReaderTest, AbsentPartsReadAsEmptyValues) {
    Written bare;
    bare.structs = false;
    const auto buffer = widgetOptions(bare);
    // Two ways to have nothing: a table without its structs, and no table at all. Both must give
    // the same node.
    for (const flatbuffers::Table* options : {table(buffer), static_cast<const flatbuffers::Table*>(nullptr)}) {
        mirel2d::Node* node = mirel2d::Node::create();
        NodeReader::getInstance()->setPropsWithFlatBuffers(node, options);
        EXPECT_EQ(node->getScaleX(), 1.0f);
        EXPECT_EQ(node->getScaleY(), 1.0f);
        EXPECT_EQ(node->getPosition(), mirel2d::Vec2(0, 0));
        EXPECT_EQ(node->getContentSize(), mirel2d::Size(0, 0));
        EXPECT_TRUE(node->isVisible());
        EXPECT_EQ(node->getOpacity(), 255);
        EXPECT_EQ(node->getColor(), mirel2d::Color3B(255, 255, 255));
        mirel2d::Node* child = mirel2d::Node::create();
        node->addChild(child);
        // The displayed colour is the child's colour after the parent's cascade, so a black parent
        // would show here even though the child was not touched.
        EXPECT_EQ(child->getDisplayedColor(), mirel2d::Color3B(255, 255, 255));
    }
}

TEST(MirelNodeReaderTest, TheLayoutComponentIsBoundAndSet) {
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // widgetOptions takes.
    const auto buffer = widgetOptions({}, [](flatbuffers::FlatBufferBuilder& b) {
        return csb::CreateLayoutComponentTable(b, false, false, 0, 0, true, false, 0.5f, 0, false, false,
                                               b.CreateString("RightEdge"), b.CreateString("BothEdge"), 6);
    });
    mirel2d::Node* node = NodeReader::getInstance()->createNodeWithFlatBuffers(table(buffer));
    auto* layout = dynamic_cast<mirel2d::ui::LayoutComponent*>(node->getComponent("__ui_layout"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getHorizontalEdge(), mirel2d::ui::LayoutComponent::HorizontalEdge::Right);
    // "BothEdge" maps to Center, whereas "RightEdge" above maps to the value of the same name.
    EXPECT_EQ(layout->getVerticalEdge(), mirel2d::ui::LayoutComponent::VerticalEdge::Center);
    EXPECT_TRUE(layout->isPercentWidthEnabled());
    EXPECT_EQ(layout->getPercentWidth(), 0.5f);
    EXPECT_EQ(layout->getLeftMargin(), 6.0f);
    // The design size equals the 40 by 50 of the surrounding options.
    EXPECT_EQ(layout->getDesignSize(), mirel2d::Size(40, 50));
}

}  // namespace
}  // namespace mirelstudio
