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
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirelstudio {
namespace {

std::string fixture(const std::string& name) { return std::string(ZUBO_WIDGET_XML_DIR) + "/" + name; }

class LayoutSourceConverterTest : public ::testing::Test {
protected:
    void TearDown() override {
        converter->setSimulator(false);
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

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A source whose entry nests a source: its file's root, or the empty node for a missing file.
std::string sourceNesting(const std::string& file) {
    return "<GameFile><Content ctype=\"GameProjectContent\"><Content><ObjectData Name=\"root\"><Children>"
           "<AbstractNodeData Name=\"nested\" ctype=\"ProjectNodeObjectData\"><FileData Path=\"" +
           file + "\" /></AbstractNodeData></Children></ObjectData></Content></Content></GameFile>";
}

// The preview builds the screen through the readers; a missing nested source is the empty node.
TEST_F(LayoutSourceConverterTest, ThePreviewBuildsTheScreen) {
    mirel2d::Node* node =
        mirel2d::CSLoader::getInstance()->createNodeWithFlatBuffersForSimulator(fixture("screen.csd"));
    ASSERT_NE(node, nullptr);
    auto* items = dynamic_cast<mirel2d::ui::ListView*>(node->getChildByName("items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getItems().size(), 2u);
    mirel2d::Node* nested = node->getChildByName("nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->getChildren().empty());
    EXPECT_TRUE(converter->isSimulator());

    zubo::testing::CapturedMirelLog log;
    EXPECT_EQ(mirel2d::CSLoader::getInstance()->createNodeWithFlatBuffersForSimulator("ui/none.csd"), nullptr);
    EXPECT_TRUE(log.Contains("ui/none.csd is no layout source"));
}

// A source nesting itself, directly or through another, stops with the empty node and a line.
TEST_F(LayoutSourceConverterTest, SelfNestingSourcesStop) {
    disk->write("ui/self.csd", bytesOf(sourceNesting("ui/self.csd")));
    disk->write("ui/a.csd", bytesOf(sourceNesting("ui/b.csd")));
    disk->write("ui/b.csd", bytesOf(sourceNesting("ui/a.csd")));
    for (const char* name : {"ui/self.csd", "ui/a.csd"}) {
        zubo::testing::CapturedMirelLog log;
        mirel2d::Node* node = mirel2d::CSLoader::getInstance()->createNodeWithFlatBuffersForSimulator(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(log.Contains("nests itself or too deep")) << name;
    }
}

// A source nested levels deep: each entry's only child is the next.
std::string sourceOfDepth(int levels) {
    std::string text = "<GameFile><Content ctype=\"GameProjectContent\"><Content><ObjectData Name=\"root\">";
    for (int i = 0; i < levels; ++i) {
        text += "<Children><AbstractNodeData Name=\"n\" ctype=\"SingleNodeObjectData\">";
    }
    for (int i = 0; i < levels; ++i) {
        text += "</AbstractNodeData></Children>";
    }
    return text + "</ObjectData></Content></Content></GameFile>";
}

// The tree is converted one call a level: the XML parser's own depth limit (100 elements) bounds
// it. A source within it converts whole; a far deeper one is no document, and no root.
TEST_F(LayoutSourceConverterTest, TheParsersDepthLimitBoundsTheTree) {
    disk->write("ui/deep.csd", bytesOf(sourceOfDepth(40)));
    disk->write("ui/deeper.csd", bytesOf(sourceOfDepth(100000)));
    flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator("ui/deep.csd");
    const csb::LayoutRoot* root = csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize());
    ASSERT_NE(root, nullptr);
    int levels = 0;
    for (const csb::NodeTree* tree = root->nodeTree(); tree->children()->size() == 1; tree = tree->children()->Get(0)) {
        ++levels;
    }
    EXPECT_EQ(levels, 40);
    converter->deleteFlatBufferBuilder();
    builder = converter->createFlatBuffersWithXMLFileForSimulator("ui/deeper.csd");
    EXPECT_EQ(builder->GetSize(), 0u);
    converter->deleteFlatBufferBuilder();
}

// A source of an element with 40,000 attributes is refused, with its name, before the parser compares
// each with all before it: no root.
TEST_F(LayoutSourceConverterTest, ACrowdedElementGivesNoRoot) {
    std::string source = "<GameFile>\n<Content";
    for (int i = 0; i < 40000; ++i) {
        source += " a" + std::to_string(i) + "=\"1\"";
    }
    source += "/></GameFile>";
    disk->write("ui/crowded.csd", bytesOf(source));
    zubo::testing::CapturedMirelLog log;
    flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator("ui/crowded.csd");
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetSize(), 0u);
    EXPECT_TRUE(log.Contains(
        "layout file ui/crowded.csd: An element holds more attributes than the documents may row 2 col 1"));
    converter->deleteFlatBufferBuilder();
}

}  // namespace
}  // namespace mirelstudio
