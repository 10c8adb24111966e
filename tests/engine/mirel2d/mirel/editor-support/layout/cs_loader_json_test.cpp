#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_audio.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/nodes/component.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/text.h"
#include "engine/mirel2d/mirel/ui/text_bmfont.h"
#include "json_layout_fixtures.inc"
#include "platform/win32/win32_message_box.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"

namespace mirel2d {
namespace {

using mirel2d::ui::Helper;

std::vector<std::string>& jsonLog() {
    static std::vector<std::string> lines;
    return lines;
}

// JSON layouts read on a widget stage, each progress box answered by the hook and noted.
class CSLoaderJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        jsonLog().clear();
        setLogCallback([](const char* text) { jsonLog().emplace_back(text); });
        winapi::SetMessageBoxHook([this](const winapi::MessageBoxRequest& request) {
            boxes.emplace_back(request.caption, request.text);
            return 1;
        });
    }
    void TearDown() override {
        winapi::SetMessageBoxHook(nullptr);
        setLogCallback(nullptr);
        CSLoader::destroyInstance();
        mirelstudio::GUIReader::destroyInstance();
    }

    static std::string fixture(const char* name) { return std::string(kJsonLayoutFixtures) + name; }
    static int linesWith(const std::string& text) {
        return static_cast<int>(std::count_if(jsonLog().begin(), jsonLog().end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    static int actionTagOf(Node* node) {
        auto* data = dynamic_cast<mirelstudio::timeline::ActionTimelineData*>(node->getUserObject());
        return data != nullptr ? data->getActionTag() : -1;
    }

    ui::widgettest::WidgetStage stage;
    std::vector<std::pair<std::string, std::string>> boxes;
};

// Each class goes to its loader: nodes, sprites from frames and files, widgets through their
// readers; an unknown class is dropped with its children, as is a map or particle file missing.
TEST_F(CSLoaderJsonTest, EachClassGoesToItsLoader) {
    Node* root = CSLoader::createNode(fixture("screen.json"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CSLoader::getInstance()->getJsonPath(), kJsonLayoutFixtures);
    EXPECT_EQ(mirelstudio::GUIReader::getInstance()->getFilePath(), kJsonLayoutFixtures);
    EXPECT_EQ(root->getTag(), 1);
    EXPECT_EQ(actionTagOf(root), 11);
    const struct {
        int tag;
        const std::type_info& kind;
    } table[] = {{2, typeid(Node)},   {3, typeid(Sprite)},      {4, typeid(Sprite)},      {5, typeid(Sprite)},
                 {6, typeid(Sprite)}, {20, typeid(ui::Button)}, {30, typeid(ui::Layout)}, {40, typeid(Node)}};
    for (const auto& row : table) {
        Node* child = root->getChildByTag(row.tag);
        ASSERT_NE(child, nullptr) << row.tag;
        EXPECT_EQ(typeid(*child), row.kind) << row.tag;
    }
    EXPECT_EQ(root->getChildren().size(), std::size(table));
    EXPECT_EQ(linesWith("Not supported NodeType: Gizmo"), 1);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByTag(9), nullptr);
    EXPECT_EQ(root->getChildByTag(10), nullptr);

    auto* fromFrame = static_cast<Sprite*>(root->getChildByTag(3));
    EXPECT_EQ(fromFrame->getContentSize(), Size(40, 20));
    EXPECT_TRUE(fromFrame->isFlippedX());
    auto* fromFile = static_cast<Sprite*>(root->getChildByTag(4));
    EXPECT_EQ(fromFile->getContentSize(), Size(3, 2));
    EXPECT_EQ(fromFile->getPosition(), Vec2(5, 6));
    EXPECT_FLOAT_EQ(fromFile->getScaleX(), 2.0f);
    EXPECT_EQ(root->getChildByTag(5)->getContentSize(), Size::ZERO);
    EXPECT_EQ(linesWith("filePath is empty. Create a sprite with no texture"), 1);

    // "Label" is a text and "Panel" a layout, read by their readers; skews and action tags follow.
    auto* button = static_cast<ui::Button*>(root->getChildByTag(20));
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    EXPECT_FLOAT_EQ(button->getSkewX(), 15.0f);
    EXPECT_EQ(actionTagOf(button), 21);
    auto* caption = dynamic_cast<ui::Text*>(button->getChildByTag(22));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "hi");
    EXPECT_NE(dynamic_cast<ui::TextBMFont*>(root->getChildByTag(30)->getChildByTag(31)), nullptr);
}

// A node the file does not call visible is hidden; widget children of a plain widget move by its
// anchor offset unless the file is of version "3.x"; a layout's children stay where they are.
TEST_F(CSLoaderJsonTest, VisibilityAndTheOlderChildPlacement) {
    const struct {
        const char* file;
        Vec2 caption;
        Vec2 percent;
    } versions[] = {{"screen.json", Vec2(60, 25), Vec2(0.6f, 0.7f)},
                    {"current.ExportJson", Vec2(10, 5), Vec2(0.1f, 0.2f)}};
    for (const auto& version : versions) {
        SCOPED_TRACE(version.file);
        Node* root = CSLoader::createNode(fixture(version.file));
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->isVisible());
        EXPECT_FALSE(root->getChildByTag(2)->isVisible());
        EXPECT_TRUE(root->getChildByTag(3)->isVisible());
        Node* button = root->getChildByTag(20);
        EXPECT_EQ(button->getChildByTag(22)->getPosition(), version.caption);
        EXPECT_EQ(static_cast<ui::Widget*>(button->getChildByTag(23))->getPositionPercent(), version.percent);
        EXPECT_EQ(root->getChildByTag(30)->getChildByTag(31)->getPosition(), Vec2(3, 4));
    }
}

// The audio component takes its name, switch, file and loop; an unknown component type makes none.
TEST_F(CSLoaderJsonTest, AudioComponentsReadTheirKeys) {
    Node* root = CSLoader::createNode(fixture("screen.json"));
    ASSERT_NE(root, nullptr);
    Node* holder = root->getChildByTag(40);
    // The scene files' audio component, which registers itself with the object factory.
    auto* music = dynamic_cast<mirelstudio::ComAudio*>(holder->getComponent("music"));
    auto* loop = dynamic_cast<mirelstudio::ComAudio*>(holder->getComponent("loop"));
    ASSERT_NE(music, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(music->isEnabled());
    EXPECT_STREQ(music->getFile(), "sounds/theme.ogg");
    EXPECT_FALSE(music->isLoop());
    EXPECT_FALSE(loop->isEnabled());
    EXPECT_TRUE(loop->isLoop());
}

// The four progress boxes in order, the file's UTF-8 text as it is.
TEST_F(CSLoaderJsonTest, TheFourProgressBoxesShowTheFileAsItIs) {
    std::ifstream file(fixture("boxes.json"));
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_NE(CSLoader::createNode(fixture("boxes.json")), nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = {{"loadNodeWithFile0", text},
                                                                       {"loadNodeWithContent0", "ParseSucess!"},
                                                                       {"loadNodeWithContent1", "v ✓ ラベル"},
                                                                       {"loadNodeWithFile1", text}};
    EXPECT_EQ(boxes, expected);
}

// A sub-graph of its own file stays an empty node; one of another file loads it. A tree nested
// past the bound is cut there with one line.
TEST_F(CSLoaderJsonTest, SubGraphsOfTheirOwnFileAndDeepTreesAreBounded) {
    Node* root = CSLoader::createNode(fixture("self.json"));
    ASSERT_NE(root, nullptr);
    Node* self = root->getChildByTag(1);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(typeid(*self), typeid(Node));
    EXPECT_TRUE(self->getChildren().empty());
    EXPECT_EQ(linesWith("nests itself or too deep"), 1);
    EXPECT_NE(dynamic_cast<Sprite*>(root->getChildByTag(2)), nullptr);

    Node* deep = CSLoader::createNode(fixture("deep.json"));
    ASSERT_NE(deep, nullptr);
    int levels = 1;
    for (Node* node = deep; !node->getChildren().empty(); node = node->getChildren().at(0)) {
        ++levels;
    }
    EXPECT_EQ(levels, CSLoader::kMaxJsonNodeDepth);
    EXPECT_EQ(linesWith("deeper than"), 1);
}

// A layout cut short at any point is read as far as it goes, without a fault.
TEST_F(CSLoaderJsonTest, ALayoutCutShortIsReadCleanly) {
    std::ifstream file(fixture("screen.json"));
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::filesystem::path cut = std::filesystem::path(testing::TempDir()) / "cut_layout.json";
    for (size_t at = 0; at < text.size(); at += 17) {
        std::ofstream(cut, std::ios::binary) << text.substr(0, at);
        CSLoader::createNode(cut.string());
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_EQ(boxes.size(), 4 * ((text.size() + 16) / 17));
}

}  // namespace
}  // namespace mirel2d
