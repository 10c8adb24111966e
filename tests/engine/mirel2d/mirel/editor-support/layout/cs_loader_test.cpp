#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/layout/widget_callback_handler_protocol.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "tests/engine/mirel2d/mirel/editor-support/layout/layout_disk.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d {
namespace {

using zubo::testing::finishLayout;
using zubo::testing::plainEntry;
using zubo::testing::projectEntry;

class CSLoaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        CSLoader::setMirelResRoot("");
        CSLoader::destroyInstance();
        FileUtils::setInstance(nullptr);
    }

    std::vector<unsigned char> layout(const std::string& rootName,
                                      const std::function<std::vector<flatbuffers::Offset<mirelstudio::csb::NodeTree>>(
                                          flatbuffers::FlatBufferBuilder&)>& children = {}) {
        flatbuffers::FlatBufferBuilder builder(1024);
        std::vector<flatbuffers::Offset<mirelstudio::csb::NodeTree>> made;
        if (children) {
            made = children(builder);
        }
        return finishLayout(builder, plainEntry(builder, rootName, made));
    }

    std::vector<std::string> childNames(Node* node) {
        std::vector<std::string> names;
        for (Node* child : node->getChildren()) {
            names.push_back(child->getName());
        }
        return names;
    }

    zubo::testing::LayoutDisk* disk = new zubo::testing::LayoutDisk();
};

// The suffix is the text after the last dot, compared exactly.
TEST_F(CSLoaderTest, TheSuffixPicksTheForm) {
    for (const char* name : {"ui/a.b.csb", "main", "A.CSB"}) {
        disk->write(name, layout(name));
    }
    Node* loaded = CSLoader::createNode("ui/a.b.csb");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getName(), "ui/a.b.csb");
    EXPECT_EQ(CSLoader::createNode("main"), nullptr);
    EXPECT_EQ(CSLoader::createNode("A.CSB"), nullptr);
}

// Names inside a layout resolve against its own folder, nested layouts included; the saved root
// comes back afterwards.
TEST_F(CSLoaderTest, NestedLayoutsResolveAgainstTheirOwnFolders) {
    disk->write("ui/sub/a.csb",
                layout("a", [](auto& b) { return std::vector{projectEntry(b, "inner", "inner/n.csb")}; }));
    disk->write("ui/sub/inner/n.csb",
                layout("n", [](auto& b) { return std::vector{projectEntry(b, "deep", "deep/m.csb")}; }));
    disk->write("ui/sub/inner/deep/m.csb", layout("m"));
    disk->write("deep/m.csb", layout("wrong folder", [](auto& b) { return std::vector{plainEntry(b, "wrong")}; }));
    Node* loaded = CSLoader::createNode("ui/sub/a.csb");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(childNames(loaded), std::vector<std::string>{"inner"});
    Node* inner = loaded->getChildren().at(0);
    ASSERT_EQ(childNames(inner), std::vector<std::string>{"deep"});
    // The nested root takes the entry's name; its own root is the nested file's.
    EXPECT_TRUE(inner->getChildren().at(0)->getChildren().empty());
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), disk->root);
}

// A fixed root holds for every layout.
TEST_F(CSLoaderTest, AFixedRootIsNotChangedPerLayout) {
    CSLoader::setMirelResRoot("res");
    EXPECT_EQ(CSLoader::getMirelResRoot(), "res/");
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), "res/");
    CSLoader::setMirelResRoot(disk->root + "fixed");
    disk->write("fixed/ui/a.csb", layout("a", [](auto& b) { return std::vector{projectEntry(b, "p", "n.csb")}; }));
    disk->write("fixed/n.csb", layout("from the fixed root"));
    disk->write("fixed/ui/n.csb",
                layout("from the layout's folder", [](auto& b) { return std::vector{plainEntry(b, "wrong")}; }));
    Node* loaded = CSLoader::createNode("ui/a.csb");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getChildren().size(), 1u);
    EXPECT_TRUE(loaded->getChildren().at(0)->getChildren().empty());
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), disk->root + "fixed/");
}

// A layout naming itself, directly or through another, gives an empty node in its place.
TEST_F(CSLoaderTest, SelfNestingStops) {
    disk->write("a.csb", layout("a", [](auto& b) {
                    return std::vector{projectEntry(b, "self", "a.csb"), projectEntry(b, "b", "b.csb")};
                }));
    disk->write("b.csb", layout("b", [](auto& b) { return std::vector{projectEntry(b, "back", "a.csb")}; }));
    zubo::testing::CapturedMirelLog log;
    Node* loaded = CSLoader::createNode("a.csb");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(childNames(loaded), (std::vector<std::string>{"self", "b"}));
    EXPECT_TRUE(loaded->getChildren().at(0)->getChildren().empty());
    EXPECT_EQ(childNames(loaded->getChildren().at(1)), std::vector<std::string>{"back"});
    EXPECT_EQ(log.Count("nests itself or too deep"), 2u);
}

// A missing or empty nested file gives an empty node that still takes the entry's properties.
TEST_F(CSLoaderTest, AMissingNestedFileGivesAnEmptyNode) {
    disk->write("a.csb", layout("a", [](auto& b) {
                    return std::vector{projectEntry(b, "gone", "gone.csb"), projectEntry(b, "unnamed", "")};
                }));
    Node* loaded = CSLoader::createNode("a.csb");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(childNames(loaded), (std::vector<std::string>{"gone", "unnamed"}));
}

// Entries of a kind the object factory knows no reader for yield no node; their siblings are
// still built.
TEST_F(CSLoaderTest, EntriesWithoutAReaderAreSkipped) {
    disk->write(
        "a.csb", layout("a", [](auto& b) {
            const auto single = mirelstudio::csb::CreateSingleNodeOptions(b, zubo::testing::widgetOptions(b, "single"));
            const auto singleEntry = mirelstudio::csb::CreateNodeTree(
                b, b.CreateString("SingleNode"), 0,
                mirelstudio::csb::CreateOptions(b, flatbuffers::Offset<mirelstudio::csb::OptionsData>(single.o)));
            return std::vector{plainEntry(b, "x", {}, "NoSuchKind"), singleEntry, plainEntry(b, "y", {}, "")};
        }));
    Node* loaded = CSLoader::createNode("a.csb");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(childNames(loaded), (std::vector<std::string>{"single"}));
}

// Missing, empty, truncated and mutated bytes give null after the level-40 line, never a read
// outside the buffer.
TEST_F(CSLoaderTest, BytesThatAreNoLayoutGiveNull) {
    zubo::testing::CapturedMirelLog log;
    EXPECT_EQ(CSLoader::createNode("missing.csb"), nullptr);
    EXPECT_EQ(log.Count("nodeWithFlatBuffersFile: missing.csb not found"), 1u);
    disk->write("empty.csb", {});
    EXPECT_EQ(CSLoader::createNode("empty.csb"), nullptr);
    const std::vector<unsigned char> whole = layout("a", [](auto& b) {
        return std::vector{projectEntry(b, "p", "n.csb"), plainEntry(b, "c")};
    });
    for (size_t length = 0; length < whole.size(); ++length) {
        disk->write("cut.csb", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
        CSLoader::createNode("cut.csb");
    }
    for (size_t at = 0; at < whole.size(); ++at) {
        for (unsigned char value : {0x00, 0x7f, 0xff}) {
            std::vector<unsigned char> mutated = whole;
            mutated[at] = value;
            disk->write("bad.csb", mutated);
            CSLoader::createNode("bad.csb");
        }
    }
}

// The prebuilt-node cache hands out clones without reading; the data cache serves bytes.
TEST_F(CSLoaderTest, BothCachesServeLaterLoads) {
    disk->write("a.csb", layout("a", [](auto& b) { return std::vector{plainEntry(b, "c")}; }));
    CSLoader::addPreloadNodeToCache("a.csb");
    disk->remove("a.csb");
    disk->write("placeholder.txt", {'x'});
    zubo::testing::CapturedMirelLog log;
    // The full path is still known to the lookup cache.
    Node* first = CSLoader::createNode("a.csb");
    Node* second = CSLoader::createNode("a.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(childNames(first), std::vector<std::string>{"c"});
    EXPECT_EQ(log.Count("_nodeCaches: "), 2u);
    CSLoader::removePreloadNodeFromCache("a.csb");
    EXPECT_EQ(CSLoader::createNode("a.csb"), nullptr);

    disk->write("b.csb", layout("b"));
    CSLoader::getInstance()->enableCsbDataCache(true);
    ASSERT_NE(CSLoader::createNode("b.csb"), nullptr);
    disk->write("b.csb", {1, 2, 3});
    ASSERT_NE(CSLoader::createNode("b.csb"), nullptr);
    EXPECT_FALSE(CSLoader::getInstance()->getCsbDataFromCache(disk->root + "b.csb").isNull());
    CSLoader::getInstance()->clearCsbDataCache();
    EXPECT_EQ(CSLoader::createNode("b.csb"), nullptr);
    // Left in the cache: destroying the loader releases it (the leak check holds it).
    disk->write("c.csb", layout("c"));
    CSLoader::addPreloadNodeToCache("c.csb");
}

class Handler : public Node, public mirelstudio::WidgetCallBackHandlerProtocol {
public:
    ui::Widget::ccWidgetTouchCallback findTouchCallback(const std::string&) override { return {}; }
    ui::Widget::ccWidgetClickCallback findClickCallback(const std::string& name) override {
        if (name != "onOk") {
            return {};
        }
        return [this](Ref*) { ++clicks; };
    }
    ui::Widget::ccWidgetEventCallback findEventCallback(const std::string&) override { return {}; }
    int clicks = 0;
};

TEST_F(CSLoaderTest, CallbacksBindByTypeAndName) {
    auto* handler = new Handler();
    ui::Widget* widget = ui::Widget::create();
    zubo::testing::CapturedMirelLog log;
    CSLoader* loader = CSLoader::getInstance();
    EXPECT_TRUE(loader->bindCallback("onOk", "Click", widget, handler));
    EXPECT_FALSE(loader->bindCallback("onOk", "click", widget, handler));
    EXPECT_FALSE(loader->bindCallback("other", "Click", widget, handler));
    EXPECT_FALSE(loader->bindCallback("onOk", "Click", widget, nullptr));
    EXPECT_EQ(log.Count("callBackName onOk cannot be found"), 2u);
    EXPECT_EQ(log.Count("callBackName other cannot be found"), 1u);
    handler->release();
}

}  // namespace
}  // namespace mirel2d
