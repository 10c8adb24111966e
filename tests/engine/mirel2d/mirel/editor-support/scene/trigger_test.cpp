#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/scene/trigger_mng.h"
#include "engine/mirel2d/mirel/editor-support/scene/trigger_obj.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "scene_scope.h"
#include "tests/support/command_output.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/recording_script_engine.h"
#include "tests/support/temp_path.h"

namespace mirelstudio {
namespace {

using testing::Fixture;

// The answer every recorded condition gives, and the labels of the actions done, in order.
bool conditionAnswer = true;
std::vector<std::string> actionsDone;

// Reads "answer" only to show that it was handed its own element; the mutated scenes of the
// reader's tests reach these too.
class RecordedCondition : public BaseTriggerCondition {
public:
    static mirel2d::Ref* createInstance() {
        return mirel2d::autoreleasedIfInitialised(new RecordedCondition(), [](auto*) { return true; });
    }
    bool detect() override { return conditionAnswer && answer != 0; }
    void serialize(const rapidjson::Value& value) override {
        answer = JsonValueHelper::getInstance()->getIntValue_json(value, "answer");
    }
    void serialize(const BinaryTreeLoader& loader, const BinaryTreeNode* node) override {
        const char* text = BinaryTreeView(loader, node).member("answer").value();
        answer = text != nullptr ? BinaryTreeLoader::valueToInt(text) : 0;
    }
    int answer = 0;
};

class RecordedAction : public BaseTriggerAction {
public:
    static mirel2d::Ref* createInstance() {
        return mirel2d::autoreleasedIfInitialised(new RecordedAction(), [](auto*) { return true; });
    }
    void done() override {
        actionsDone.push_back(label);
        if (label == "clear") {
            TriggerMng::getInstance()->removeAll();
        }
    }
    void serialize(const rapidjson::Value& value) override {
        const char* text = JsonValueHelper::getInstance()->getStringValue_json(value, "label");
        label = text != nullptr ? text : "";
    }
    void serialize(const BinaryTreeLoader& loader, const BinaryTreeNode* node) override {
        const char* text = BinaryTreeView(loader, node).member("label").value();
        label = text != nullptr ? text : "";
    }
    std::string label;
};

// Registered at start, as a program's own kinds are: a name looked up before it is registered
// stays unknown.
const mirel2d::ObjectFactory::TInfo conditionRecord("RecordedCondition", &RecordedCondition::createInstance);
const mirel2d::ObjectFactory::TInfo actionRecord("RecordedAction", &RecordedAction::createInstance);

class TriggerTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        mirel2d::FileUtils::getInstance()->addSearchPath(kSceneFixtures, true);
        // As the director's view does once it is set.
        mirel2d::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        conditionAnswer = true;
        actionsDone.clear();
    }
    static void dispatch(const char* event) {
        mirel2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
    }

    testing::SceneScope scope;
};

// Triggers by id, with the conditions and actions the factory knows; event -1 hears nothing; a
// trigger without conditions acts on every event.
TEST_P(TriggerTest, TriggersWithoutAScriptEngineActOnTheirEvents) {
    zubo::testing::CapturedMirelLog log;
    ASSERT_NE(SceneReader::getInstance()->createNodeWithSceneFile(GetParam()), nullptr);
    EXPECT_TRUE(log.Contains("class NoSuchCondition can not be implemented!"));
    TriggerObj* three = TriggerMng::getInstance()->getTriggerObj(3);
    TriggerObj* four = TriggerMng::getInstance()->getTriggerObj(4);
    ASSERT_NE(three, nullptr);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(TriggerMng::getInstance()->getTriggerObj(5), nullptr);
    EXPECT_EQ(three->getConditions().size(), 1u);
    EXPECT_EQ(three->getActions().size(), 1u);
    EXPECT_EQ(three->getListenerCount(), 1u);
    EXPECT_EQ(four->getConditions().size(), 0u);

    dispatch("8");
    dispatch("8");
    dispatch("7");
    conditionAnswer = false;
    dispatch("7");
    dispatch("-1");
    EXPECT_EQ(actionsDone, (std::vector<std::string>{"four", "four", "three"}));
    three->setEnabled(false);
    dispatch("7");
    EXPECT_EQ(actionsDone.size(), 3u) << "a disabled trigger does nothing";

    TriggerMng::getInstance()->removeAll();
    EXPECT_EQ(TriggerMng::getInstance()->getTriggerObj(3), nullptr);
    dispatch("8");
    EXPECT_EQ(actionsDone.size(), 3u);
}

// With a script engine the triggers go to its configuration parser as JSON text, which Python's
// json reads as the file's "Triggers"; no trigger object is made.
TEST_P(TriggerTest, AScriptEngineTakesTheTriggersAsText) {
    zubo::testing::ScopedScriptEngine engine;
    ASSERT_NE(SceneReader::getInstance()->createNodeWithSceneFile(GetParam()), nullptr);
    EXPECT_EQ(TriggerMng::getInstance()->getTriggerObj(3), nullptr);
    ASSERT_EQ(engine.engine().configs.size(), 1u);
    EXPECT_EQ(engine.engine().configs[0].first, TriggerMng::kTriggerConfigType);
    const std::string path = zubo::testing::TempPath("triggers.json");
    std::ofstream(path) << engine.engine().configs[0].second;
    zubo::testing::CommandOutput(
        "python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1])) != "
        "json.load(open(sys.argv[2]))[\"Triggers\"])' " +
        path + " " + Fixture("scene.json"));
    dispatch("8");
    EXPECT_TRUE(actionsDone.empty());
}

// A later trigger of an id replaces the earlier one, whose listeners go with it; an action may
// empty the manager, its own trigger included, while that trigger is acting.
TEST_F(TriggerTest, ALaterTriggerOfAnIdReplacesTheEarlierOne) {
    rapidjson::Document document;
    document.Parse(R"({"Triggers": [
        {"id": 1, "actions": [{"classname": "RecordedAction", "label": "first"}], "events": [{"id": 9}]},
        {"id": 1, "actions": [{"classname": "RecordedAction", "label": "second"}], "events": [{"id": 9}]},
        {"id": 2, "actions": [{"classname": "RecordedAction", "label": "clear"},
                              {"classname": "RecordedAction", "label": "after"}], "events": [{"id": 10}]}]})");
    TriggerMng::getInstance()->parse(document);
    dispatch("9");
    EXPECT_EQ(actionsDone, (std::vector<std::string>{"second"}));
    dispatch("10");
    EXPECT_EQ(TriggerMng::getInstance()->getTriggerObj(1), nullptr);
    dispatch("9");
    EXPECT_EQ(actionsDone, (std::vector<std::string>{"second", "clear"}));
}

INSTANTIATE_TEST_SUITE_P(BothForms, TriggerTest, ::testing::Values("scene.json", "scene.csb"));

}  // namespace
}  // namespace mirelstudio
