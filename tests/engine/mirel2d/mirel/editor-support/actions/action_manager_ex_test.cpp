#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_node.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_object.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "gui_layout_fixtures.inc"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"

namespace mirelstudio {
namespace {

using mirel2d::Vec2;

std::vector<std::string>& managerLog() {
    static std::vector<std::string> lines;
    return lines;
}

// A layout root with the animated widget (action tag 7) on a stage whose clock the test steps,
// and the animations of the fixture layout's "animation" part.
class ActionManagerExTest : public ::testing::Test {
protected:
    ActionManagerExTest() {
        managerLog().clear();
        mirel2d::setLogCallback([](const char* text) { managerLog().emplace_back(text); });
        std::ifstream file(std::string(kGuiLayoutFixtures) + "modern.json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(JsonValueHelper::parse(document, text));
        root = stage.running(mirel2d::ui::Layout::create());
        root->retain();
        target = stage.running(mirel2d::ui::Widget::create());
        target->setActionTag(7);
        root->addChild(target);
    }
    ~ActionManagerExTest() override {
        if (root != nullptr) {
            root->release();
        }
        ActionManagerEx::destroyInstance();
        mirel2d::setLogCallback(nullptr);
    }

    void load(const char* jsonName = "ui/screens/modern.json") {
        ActionManagerEx::getInstance()->initFromJson(jsonName, document["animation"], root);
    }
    static int linesWith(const std::string& text) {
        return static_cast<int>(std::count_if(managerLog().begin(), managerLog().end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    void expectAt(const SlideExpectation& expected) {
        SCOPED_TRACE(expected.time);
        EXPECT_NEAR(target->getPosition().x, expected.x, 1e-3f);
        EXPECT_NEAR(target->getPosition().y, expected.y, 1e-3f);
        EXPECT_NEAR(target->getOpacity(), expected.opacity, 1.0f);
    }

    mirel2d::actiontest::ActionStage stage;
    rapidjson::Document document;
    mirel2d::ui::Layout* root = nullptr;
    mirel2d::ui::Widget* target = nullptr;
};

// Played on the scheduler's clock, the widget passes numpy's positions of the sine-eased move and
// the fade to 300 mod 256; the callback runs once at the end and a non-looping play stops.
TEST_F(ActionManagerExTest, APlayPassesNumpysPositionsAndEndsWithItsCallback) {
    load();
    int calls = 0;
    ActionObject* slide = ActionManagerEx::getInstance()->playActionByName(
        "modern.json", "slide", mirel2d::CallFunc::create([&calls] { ++calls; }));
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(linesWith("find filename == modern.json"), 1);
    EXPECT_TRUE(slide->isPlaying());
    stage.frame(0.0f);
    for (const SlideExpectation& expected : kSlideExpectations) {
        if (expected.time > 0.0f) {
            stage.frame(0.25f);
        }
        expectAt(expected);
        // The animation's check runs after the actions of the same frame.
        EXPECT_EQ(calls, expected.time < 1.0f ? 0 : 1);
    }
    EXPECT_FALSE(slide->isPlaying());
    stage.frames({0.1f, 0.1f});
    EXPECT_EQ(calls, 1);
}

// A looping animation plays again after each end; stop takes it off the clock.
TEST_F(ActionManagerExTest, ALoopingPlayStartsAgainUntilStopped) {
    load();
    int calls = 0;
    ActionObject* blink = ActionManagerEx::getInstance()->playActionByWidget(
        root, "blink", mirel2d::CallFunc::create([&calls] { ++calls; }));
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(blink->getLoop());
    EXPECT_FLOAT_EQ(blink->getTotalTime(), 0.2f);
    for (int i = 0; i < 12; ++i) {
        stage.frame(0.1f);
    }
    EXPECT_GE(calls, 2);
    EXPECT_TRUE(blink->isPlaying());
    EXPECT_EQ(ActionManagerEx::getInstance()->stopActionByName("modern.json", "blink"), blink);
    EXPECT_FALSE(blink->isPlaying());
    const int stoppedAt = calls;
    stage.frames({0.1f, 0.1f, 0.1f});
    EXPECT_EQ(calls, stoppedAt);
}

// Seeking sets the widget to its state at a time without running anything: between frames eased,
// exactly at a frame with progress 1 (reported true), before the first frame snapped to it.
TEST_F(ActionManagerExTest, SeekingSetsTheStateAtATime) {
    load();
    ActionObject* slide = ActionManagerEx::getInstance()->getActionByWidget(root, "slide");
    ASSERT_NE(slide, nullptr);
    ActionNode* node = slide->getActionNodes().at(0);
    for (const SlideExpectation& expected : kSlideExpectations) {
        slide->updateToFrameByTime(expected.time);
        EXPECT_FLOAT_EQ(slide->getCurrentTime(), expected.time);
        expectAt(expected);
    }
    EXPECT_TRUE(node->updateActionToTimeLine(1.0f));
    EXPECT_EQ(stage.manager->getNumberOfRunningActionsInTarget(target), 0u);

    // One frame per list: nothing to play, yet a seek snaps the widget to it.
    auto* single = new ActionNode();
    EXPECT_EQ(single->getFirstFrameIndex(), 0);
    EXPECT_EQ(single->getLastFrameIndex(), 0);
    auto* move = new ActionMoveFrame();
    move->setFrameIndex(5);
    move->setPosition(Vec2(7, 9));
    single->addFrame(move);
    move->release();
    single->setObject(target);
    single->setUnitTime(0.1f);
    single->playAction();
    EXPECT_TRUE(single->isActionDoneOnce());
    EXPECT_EQ(single->getFirstFrameIndex(), 5);
    EXPECT_EQ(single->getLastFrameIndex(), 5);
    EXPECT_FALSE(single->updateActionToTimeLine(0.0f));
    EXPECT_EQ(target->getPosition(), Vec2(7, 9));
    single->release();
}

// A second load onto the same root keeps the first set; entries go by short name only.
TEST_F(ActionManagerExTest, ARootLoadsItsAnimationsOnceAndTheyAreFiledByShortName) {
    ActionManagerEx* manager = ActionManagerEx::getInstance();
    load();
    ActionObject* first = manager->getActionByName("modern.json", "slide");
    ASSERT_NE(first, nullptr);
    load("other/modern.json");
    EXPECT_EQ(linesWith("ActionManagerEx: action other/modern.json already loaded for this widget"), 1);
    EXPECT_EQ(manager->getActionByWidget(root, "slide"), first);
    EXPECT_EQ(manager->getActionByName("elsewhere/modern.json", "missing"), nullptr);
    manager->releaseActionsByJsonName("ui/screens/modern.json");
    EXPECT_EQ(manager->getActionByName("modern.json", "slide"), first);
    manager->releaseActionsByJsonName("modern.json");
    EXPECT_EQ(manager->getActionByName("modern.json", "slide"), nullptr);
    // The root still holds them.
    EXPECT_EQ(manager->getActionByWidget(root, "slide"), first);
    manager->releaseActionsByWidget(root);
    EXPECT_EQ(manager->getActionByWidget(root, "slide"), nullptr);
}

// A widget destroyed while its animation plays is never touched again: the play ends, its
// callback runs; a root destroyed takes its record off the manager, and an animation kept past
// its root plays on nothing.
TEST_F(ActionManagerExTest, DestroyedWidgetsAreNeverTouchedAgain) {
    load();
    int calls = 0;
    ActionObject* slide = ActionManagerEx::getInstance()->playActionByName(
        "modern.json", "slide", mirel2d::CallFunc::create([&calls] { ++calls; }));
    ASSERT_NE(slide, nullptr);
    stage.frames({0.0f, 0.25f});
    target->onExit();
    root->removeChild(target);
    target = nullptr;
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    stage.frames({0.25f, 0.0f});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(slide->isPlaying());

    slide->retain();
    root->onExit();
    root->release();
    root = nullptr;
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(ActionManagerEx::getInstance()->getActionByName("modern.json", "slide"), nullptr);
    slide->play();
    slide->updateToFrameByTime(0.5f);
    stage.frames({0.5f, 0.5f});
    slide->stop();
    slide->release();
}

}  // namespace
}  // namespace mirelstudio
