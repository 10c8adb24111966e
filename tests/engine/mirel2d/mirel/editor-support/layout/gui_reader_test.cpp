/*
 * Reads small layout files in text and binary form through GUIReader and checks the widget trees,
 * actions and log lines that come out. Log lines go into one static list that SetUp empties, so a
 * test can count how often a message appeared. Widgets are looked up by name and cast to the kind
 * they should have, while actions come from the ActionManagerEx singleton under the root widget or
 * the file name. The tests that read layouts in a loop release those actions between rounds, and
 * TearDown destroys both singletons so that the next test gets new ones.
 */
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_object.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_properties_reader.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/check_box.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/loading_bar.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"
#include "engine/mirel2d/mirel/ui/slider.h"
#include "engine/mirel2d/mirel/ui/text.h"
#include "engine/mirel2d/mirel/ui/text_atlas.h"
#include "engine/mirel2d/mirel/ui/text_field.h"
#include "gui_layout_fixtures.inc"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"

namespace mirelstudio {
namespace {

using mirel2d::Size;
using mirel2d::Vec2;
using mirel2d::ui::Helper;
using mirel2d::ui::Widget;

// The list is static because the lambda installed as log callback captures nothing and so can't
// reach the fixture. It outlives a single test, which is why SetUp empties it.
std::vector<std::string>& loggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Layouts read on a widget stage; the reader, the manager and the log sink go at the end.
class GUIReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        loggedLines().clear();
        mirel2d::setLogCallback([](const char* text) { loggedLines().emplace_back(text); });
    }
    void TearDown() override {
        // The callback goes first, so lines logged while the two singletons are destroyed aren't
        // collected. The stage is a fixture member and lives until after this method.
        mirel2d::setLogCallback(nullptr);
        ActionManagerEx::destroyInstance();
        GUIReader::destroyInstance();
    }

    // The parts are joined as they are, so the folder constant has to end in a separator.
    static std::string fixture(const char* name) { return std::string(kGuiLayoutFixtures) + name; }
    // Counts lines, not occurrences: a line holding the text twice counts once. Lines gathered
    // since the last clear are included, whichever read logged them.
    static int linesWith(const std::string& text) {
        return static_cast<int>(std::count_if(loggedLines().begin(), loggedLines().end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // Null means either that no widget has the name or that the one found is of another kind, so a
    // null check on the result covers both.
    template <typename Kind>
    static Kind* named(Widget* root, const char* name) {
        return dynamic_cast<Kind*>(Helper::seekWidgetByName(root, name));
    }

    mirel2d::ui::widgettest::WidgetStage stage;
};

TEST_F(GUIReaderTest, VersionTextsCountAsDigitsAndUnknownFontsKeepTheirNames) {
    const struct {
        const char* text;
        int version;
    } versions[] = {{"0.2.4.0", 240}, {"0.2.5.0", 250}, {"1.0.0.0", 1000}, {"1.0", 0}, {"", 0}, {nullptr, 0}};
    for (const auto& row : versions) {
        EXPECT_EQ(GUIReader::getVersionInteger(row.text), row.version) << (row.text != nullptr ? row.text : "null");
    }
    EXPECT_EQ(GUIReader::getFontAlias("Never Registered"), "Never Registered");
    GUIReader::setFontAlias("Title", "fonts/title.ttf");
    EXPECT_EQ(GUIReader::getFontAlias("Title"), "fonts/title.ttf");
}

// Both forms of one layout give one tree: readers per class, a Button parent's anchor shift, an
// unknown class dropped with its children, the zero-size root at the design size.
TEST_F(GUIReaderTest, BothFormsOfALaterLayoutBuildTheTreeThroughTheWidgetReaders) {
    const struct {
        std::string file;
        const char* kind;
    } forms[] = {{fixture("modern.json"), "json"}, {fixture("modern.csb"), "csb"}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.file);
        // The second form logs the same kind of message, so the list is emptied per form to keep
        // the count of one below exact.
        loggedLines().clear();
        GUIReader* reader = GUIReader::getInstance();
        Widget* root = form.file.ends_with(".json") ? reader->widgetFromJsonFile(form.file.c_str())
                                                    : reader->widgetFromBinaryFile(form.file.c_str());
        ASSERT_NE(dynamic_cast<mirel2d::ui::Layout*>(root), nullptr);
        // The reader keeps the folder part of the file it read last, with its closing separator.
        EXPECT_EQ(reader->getFilePath(), kGuiLayoutFixtures);
        EXPECT_EQ(root->getContentSize(), Size(480, 320));
        EXPECT_EQ(reader->getFileDesignSize(form.file.c_str()), Size(480, 320));
        ASSERT_EQ(root->getChildren().size(), 3u);
        auto* button = named<mirel2d::ui::Button>(root, "button");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTitleText(), "Go");
        EXPECT_EQ(button->getContentSize(), Size(100, 40));
        // Taking half the button's size of 100 x 40, that is (50, 20), from (60, 25) leaves (10,
        // 5): the child's place measured from the button's centre instead of its corner.
        EXPECT_EQ(named<mirel2d::ui::Text>(root, "caption")->getPosition(), Vec2(60, 25));
        EXPECT_EQ(named<mirel2d::ui::Text>(root, "percent")->getPositionPercent(), Vec2(0.6f, 0.7f));
        EXPECT_EQ(named<Widget>(root, "image")->getPosition(), Vec2(3, 4));
        EXPECT_EQ(named<mirel2d::ui::TextField>(root, "field")->getString(), "typed");
        EXPECT_EQ(named<Widget>(root, "unknown"), nullptr);
        EXPECT_EQ(named<Widget>(root, "orphan"), nullptr);
        // Two names are absent from the tree but one line is logged, so the child of a dropped
        // widget isn't reported separately.
        EXPECT_EQ(linesWith(std::string("Widget or WidgetReader doesn't exists!!!  Please check your ") + form.kind +
                            " file."),
                  1);
        // The same action object is reachable by the root widget and by the path passed to the
        // reader, so both lookups must give one pointer.
        ActionObject* slide = ActionManagerEx::getInstance()->getActionByWidget(root, "slide");
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(slide, ActionManagerEx::getInstance()->getActionByName(form.file.c_str(), "slide"));
        EXPECT_FLOAT_EQ(slide->getTotalTime(), 1.0f);
        ASSERT_EQ(slide->getActionNodes().size(), 1u);
        // The action is bound to the widget of the tree just built, not merely to one of the same
        // name.
        EXPECT_EQ(slide->getActionNodes().at(0)->getTargetNode(), button);
        // Drops the actions of this form before the other form registers its own "slide" action.
        ActionManagerEx::getInstance()->releaseActions();
    }
}

// Binary frame elements lacking a frame index or an easing take the previous element's, and a
// tint without green and blue is full in both.
TEST_F(GUIReaderTest, BinaryFrameElementsInheritTheirFrameIndexAndEasing) {
    Widget* root = GUIReader::getInstance()->widgetFromBinaryFile(fixture("modern.csb").c_str());
    ASSERT_NE(root, nullptr);
    ActionObject* slide = ActionManagerEx::getInstance()->getActionByWidget(root, "slide");
    ASSERT_NE(slide, nullptr);
    EXPECT_FALSE(slide->getLoop());
    const ActionNode* node = slide->getActionNodes().at(0);
    const auto& moves = node->getFrames(kKeyframeMove);
    // The size is asserted, not just expected, because the lines below index the second frame.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves.at(1)->getFrameIndex(), 10);
    EXPECT_EQ(moves.at(1)->getEasingType(), kSineEaseIn);
    const auto& fades = node->getFrames(kKeyframeFade);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(fades.at(1)->getFrameIndex(), 10);
    // The move at this same frame index eases with kSineEaseIn, so easing belongs to the single
    // frame entry and isn't shared by whatever falls on frame 10.
    EXPECT_EQ(fades.at(1)->getEasingType(), kLinear);
    const auto& tints = node->getFrames(kKeyframeTint);
    ASSERT_EQ(tints.size(), 1u);
    EXPECT_EQ(tints.at(0)->getFrameIndex(), 10);
    // The list hands out base frames. The cast relies on the kKeyframeTint list holding tint
    // frames and nothing else.
    EXPECT_EQ(static_cast<ActionTintFrame*>(tints.at(0))->getColor(), mirel2d::Color3B(10, 255, 255));
}

// The old generation reads every key itself, with its own class names and defaults.
TEST_F(GUIReaderTest, AnOldLayoutReadsEachKindsKeysWithTheirDefaults) {
    // The factor must be in force both while the layout is read and while the comparison atlas is
    // made. It goes back to 1 before the remaining checks, since the director is shared with other
    // tests.
    mirel2d::Director::getInstance()->setContentScaleFactor(2.0f);
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(fixture("old.json").c_str());
    // The atlas's 14 x 18 items are taken as 7 x 9 at a content scale of 2.
    auto* halved = mirel2d::ui::TextAtlas::create("12", fixture("digits.png"), 7, 9, "0");
    auto* atlas = named<mirel2d::ui::TextAtlas>(root, "atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getString(), "12");
    // Without this check two atlases that both failed to load would compare equal at size zero and
    // pass.
    EXPECT_NE(atlas->getContentSize(), Size::ZERO);
    EXPECT_EQ(atlas->getContentSize(), halved->getContentSize());
    mirel2d::Director::getInstance()->setContentScaleFactor(1.0f);
    auto* panel = dynamic_cast<mirel2d::ui::Layout*>(root);
    ASSERT_NE(panel, nullptr);
    // Counted before the next call, so the line belongs to the read itself. A layout without a
    // usable design size still gives a tree, and its design size is then the window's.
    EXPECT_EQ(linesWith("Read design size error!"), 1);
    EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize(fixture("old.json").c_str()),
              mirel2d::Director::getInstance()->getWinSize());
    EXPECT_EQ(root->getContentSize(), Size(300, 200));
    EXPECT_EQ(root->getName(), "default");
    EXPECT_EQ(panel->getBackGroundColor(), mirel2d::Color3B(1, 2, 3));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    EXPECT_EQ(panel->getBackGroundColorType(), mirel2d::ui::Layout::BackGroundColorType::SOLID);
    EXPECT_TRUE(panel->isClippingEnabled());

    auto* textButton = named<mirel2d::ui::Button>(root, "text button");
    auto* button = named<mirel2d::ui::Button>(root, "button");
    ASSERT_NE(textButton, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(textButton->getTitleText(), "Old");
    EXPECT_EQ(textButton->getColor(), mirel2d::Color3B(255, 0, 0));
    EXPECT_EQ(button->getColor(), mirel2d::Color3B(255, 0, 0));
    EXPECT_EQ(textButton->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* label = named<mirel2d::ui::Text>(root, "label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "words");
    EXPECT_EQ(label->getFontSize(), 18);
    EXPECT_TRUE(named<mirel2d::ui::CheckBox>(root, "box")->isSelected());
    auto* bar = named<mirel2d::ui::LoadingBar>(root, "bar");
    EXPECT_EQ(bar->getDirection(), mirel2d::ui::LoadingBar::Direction::RIGHT);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40.0f);
    EXPECT_FLOAT_EQ(named<mirel2d::ui::Slider>(root, "slider")->getPercent(), 30.0f);
    auto* field = named<mirel2d::ui::TextField>(root, "field");
    EXPECT_EQ(field->getMaxLength(), 5);
    EXPECT_TRUE(field->isPasswordEnabled());
    EXPECT_EQ(field->getPasswordStyleText(), "#");
    auto* scroll = named<mirel2d::ui::ScrollView>(root, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(400, 500));
    EXPECT_EQ(scroll->getDirection(), mirel2d::ui::ScrollView::Direction::VERTICAL);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_EQ(named<Widget>(root, "unknown"), nullptr);
    EXPECT_EQ(named<Widget>(root, "orphan"), nullptr);
    // The exact count would rise if the unknown class left a placeholder node under the root.
    EXPECT_EQ(root->getChildren().size(), 10u);
    // The search by name starts at the root itself, so it can return the widget it was given.
    EXPECT_EQ(named<Widget>(root, "default"), root);
}

// A tree nesting past the bound is cut there with one line; the levels above it stand.
TEST_F(GUIReaderTest, ATreeNestedTooDeepIsCutAtTheBound) {
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(fixture("deep.json").c_str());
    ASSERT_NE(root, nullptr);
    // Counting starts at 1 for the root, so the bound includes it: with a bound of 3 the root, its
    // child and its grandchild would stand. The walk follows the first child at each level.
    int levels = 1;
    for (mirel2d::Node* node = root; !node->getChildren().empty(); node = node->getChildren().at(0)) {
        ++levels;
    }
    EXPECT_EQ(levels, WidgetPropertiesReader::kMaxWidgetDepth);
    EXPECT_EQ(linesWith("deeper than"), 1);
}

// A class of its own reaches its handler with the parsed custom properties; missing files give null.
class CustomWidgetHandler : public mirel2d::Ref {
public:
    // Appends one entry to each of the three lists, so equal indexes describe one call. IsObject
    // is tested before HasMember because rapidjson allows a member lookup on objects alone; -1
    // marks a call without a "glow" value.
    void read(const std::string& classType, mirel2d::Ref* widget, const rapidjson::Value& custom) {
        classes.push_back(classType);
        widgets.push_back(widget);
        glows.push_back(custom.IsObject() && custom.HasMember("glow") ? custom["glow"].GetInt() : -1);
    }
    std::vector<std::string> classes;
    // The pointers aren't retained. They are compared with widgets of a tree that is still alive.
    std::vector<mirel2d::Ref*> widgets;
    std::vector<int> glows;
};

TEST_F(GUIReaderTest, ACustomClassReachesItsHandlerAndAMissingFileGivesNull) {
    auto* handler = new CustomWidgetHandler();
    GUIReader* reader = GUIReader::getInstance();
    // A class registered without an object is kept too, and the reader's end passes over it.
    reader->registerTypeAndCallBack("Bare", &mirel2d::ui::Widget::createInstance, nullptr, nullptr);
    EXPECT_EQ(reader->getCustomObject("Bare"), nullptr);
    // The cast turns a member function of the handler class into the reader's callback type. It
    // may be called on a CustomWidgetHandler alone, so the object and the function are registered
    // together.
    reader->registerTypeAndCallBack("Trinket", &mirel2d::ui::Widget::createInstance, handler,
                                    static_cast<GUIReader::SEL_ParseEvent>(&CustomWidgetHandler::read));
    // Gives up the reference from new. The handler is still used below, so it depends on the
    // reader holding its own reference until TearDown destroys the reader.
    handler->release();
    Widget* root = reader->widgetFromJsonFile(fixture("custom.json").c_str());
    ASSERT_NE(root, nullptr);
    Widget* trinket = named<Widget>(root, "trinket");
    Widget* plain = named<Widget>(root, "plain");
    ASSERT_NE(trinket, nullptr);
    ASSERT_NE(plain, nullptr);
    // Both entries report the class "Trinket", including the widget named "plain": the handler is
    // told the class, not the name.
    EXPECT_EQ(handler->classes, (std::vector<std::string>{"Trinket", "Trinket"}));
    EXPECT_EQ(handler->widgets, (std::vector<mirel2d::Ref*>{trinket, plain}));
    // The second entry has no custom text: the parse fails with a line and the handler sees no object.
    EXPECT_EQ(handler->glows, (std::vector<int>{3, -1}));
    EXPECT_EQ(linesWith("GetParseError"), 1);
    // A plain widget (anchor at its origin, no size) places its child where the file says.
    EXPECT_EQ(named<Widget>(trinket, "inside")->getPosition(), Vec2(1, 2));

    EXPECT_EQ(reader->widgetFromJsonFile(fixture("missing.json").c_str()), nullptr);
    EXPECT_EQ(reader->widgetFromBinaryFile(fixture("missing.csb").c_str()), nullptr);
    // This file exists but holds JSON, so null here comes from its content and not from a failed
    // lookup.
    EXPECT_EQ(reader->widgetFromBinaryFile(fixture("modern.json").c_str()), nullptr);
}

// Damaged files (bytes flipped, text cut short) give a tree or null, never a fault.
TEST_F(GUIReaderTest, DamagedLayoutsAreReadCleanly) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "damaged_gui_layouts";
    std::filesystem::create_directories(folder);
    const auto bytesOf = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const auto write = [](const std::filesystem::path& path, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before the reader opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
    };
    GUIReader* reader = GUIReader::getInstance();
    const std::string binary = bytesOf(fixture("modern.csb"));
    for (size_t at = 0; at < binary.size(); at += 5) {
        std::string flipped = binary;
        // XOR with a value other than zero changes the byte whatever it was: 0x00 becomes 0x5a and
        // 0x5a becomes 0x00.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
        write(folder / "flipped.csb", flipped);
        // The result isn't checked, since a flipped byte may leave a layout that can still be
        // read. Getting past the call is the test.
        reader->widgetFromBinaryFile((folder / "flipped.csb").c_str());
        // The length stays below the full size, so this is a true prefix, starting with an empty
        // file at 0.
        write(folder / "cut.csb", binary.substr(0, at));
        EXPECT_EQ(reader->widgetFromBinaryFile((folder / "cut.csb").c_str()), nullptr);
        // Actions and autoreleased trees are dropped in each round. No frame loop runs here to
        // empty the pool, so they would otherwise pile up over the whole file.
        ActionManagerEx::getInstance()->releaseActions();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    for (const char* name : {"modern.json", "old.json"}) {
        const std::string text = bytesOf(fixture(name));
        for (size_t at = 0; at < text.size(); at += 11) {
            write(folder / "cut.json", text.substr(0, at));
            // A shortened text may give a tree or null, so nothing is expected of the result,
            // unlike the shortened binary above.
            reader->widgetFromJsonFile((folder / "cut.json").c_str());
            ActionManagerEx::getInstance()->releaseActions();
            mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        }
    }
}

}  // namespace
}  // namespace mirelstudio
