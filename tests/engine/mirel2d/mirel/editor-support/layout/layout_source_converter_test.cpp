#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/text.h"
#include "tests/engine/mirel2d/mirel/editor-support/layout/layout_disk.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"

namespace mirelstudio {
namespace {

std::string fixture(const std::string& name) { return std::string(ZUBO_WIDGET_XML_DIR) + "/" + name; }

class LayoutSourceConverterTest : public ::testing::Test {
protected:
    void TearDown() override {
        mirel2d::CSLoader::destroyInstance();
        mirel2d::FileUtils::setInstance(nullptr);
    }

    mirel2d::ui::widgettest::WidgetStage stage;
    zubo::testing::LayoutDisk* disk = new zubo::testing::LayoutDisk();
    LayoutSourceConverter* converter = LayoutSourceConverter::getInstance();
};

std::string text(const flatbuffers::String* s) { return s != nullptr ? s->str() : "<absent>"; }

// The editor's source becomes a buffer the loader's verifier takes, whose entries its readers build.
TEST_F(LayoutSourceConverterTest, ASourceBecomesAVerifiedLayoutTheLoaderBuilds) {
    flatbuffers::FlatBufferBuilder* builder =
        converter->createFlatBuffersWithXMLFileForSimulator(fixture("screen.csd"));
    ASSERT_NE(builder, nullptr);
    const csb::LayoutRoot* root = csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(text(root->version()), "3.10.0.0");
    ASSERT_NE(root->textures(), nullptr);
    ASSERT_EQ(root->textures()->size(), 1u);
    EXPECT_EQ(root->textures()->Get(0)->str(), "ui/sheet.plist");
    EXPECT_EQ(root->texturePngs()->size(), 0u);
    const csb::NodeTree* tree = root->nodeTree();
    EXPECT_EQ(text(tree->classname()), "Node");
    std::vector<std::string> kinds;
    for (const csb::NodeTree* child : *tree->children()) {
        kinds.push_back(text(child->classname()));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"Button", "Text", "ListView", "Panel", "ProjectNode", "Node"}));
    EXPECT_EQ(text(tree->children()->Get(3)->customClassName()), "Custom");
    const auto* nested = reinterpret_cast<const csb::ProjectNodeOptions*>(tree->children()->Get(4)->options()->data());
    EXPECT_EQ(text(nested->fileName()), "ui/part.csd");  // as written: previews convert nested sources too

    mirel2d::Node* node = mirel2d::CSLoader::getInstance()->nodeWithFlatBuffers(tree);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize(), mirel2d::Size(480, 320));
    auto* go = dynamic_cast<mirel2d::ui::Button*>(node->getChildByName("go"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getTitleText(), "Go");
    EXPECT_EQ(go->getTextureFilenameNormal(), "normal");
    ASSERT_NE(dynamic_cast<mirel2d::ui::Text*>(node->getChildByName("title")), nullptr);
    auto* items = dynamic_cast<mirel2d::ui::ListView*>(node->getChildByName("items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getItems().size(), 2u);
    converter->deleteFlatBufferBuilder();
}

// A missing file and a source without its content give a buffer without a root.
TEST_F(LayoutSourceConverterTest, NoContentGivesNoRoot) {
    disk->write("ui/empty.csd", {'<', 'G', '/', '>'});
    for (const char* name : {"ui/none.csd", "ui/empty.csd"}) {
        flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator(name);
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(builder->GetSize(), 0u) << name;  // nothing finished: no root to read
        converter->deleteFlatBufferBuilder();
    }
}

// A conversion made while an earlier buffer is still read leaves that buffer alone.
TEST_F(LayoutSourceConverterTest, ANestedConversionKeepsTheOuterBuffer) {
    flatbuffers::FlatBufferBuilder* outer = converter->createFlatBuffersWithXMLFileForSimulator(fixture("screen.csd"));
    const std::vector<uint8_t> before(outer->GetBufferPointer(), outer->GetBufferPointer() + outer->GetSize());
    flatbuffers::FlatBufferBuilder* inner = converter->createFlatBuffersWithXMLFileForSimulator(fixture("screen.csd"));
    EXPECT_NE(inner, outer);
    converter->deleteFlatBufferBuilder();
    EXPECT_EQ(std::vector<uint8_t>(outer->GetBufferPointer(), outer->GetBufferPointer() + outer->GetSize()), before);
    converter->deleteFlatBufferBuilder();
}

}  // namespace
}  // namespace mirelstudio
