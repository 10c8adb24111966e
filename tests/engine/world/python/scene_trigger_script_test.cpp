// world.scene's trigger methods and world.scene_trigger in the embedded interpreter.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/utils/xml_doc_handle.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_event.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/scene_script_fixture.h"

namespace zubo::world {
namespace {

// Drives a scene's triggers from Python and checks the outcome both in script and on the C++
// objects. Each test starts from two triggers parsed from inline XML, binds script callables, then
// moves the tracked point in and out of gate with set_trigger_position. The callables append to
// the script global seen, which Seen() reads back as text. They have to be bound before the point
// moves, because entries and leaves are reported during the move. The point's last place carries
// over from step to step within a test, so the order of the steps matters.
class SceneTriggerScriptTest : public testing::ScriptSceneTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the lines below need its scene and run code in the
        // interpreter.
        ScriptSceneTest::SetUp();
        ASSERT_TRUE(python::testing::Exec("seen = []\n"));
        utils::XmlDocHandle doc;
        doc.CreateTextDoc();
        // gate holds event 0 of type 11 with the value 2.5, and events 1 and 2 of type 3, which
        // carry no value and report 0.0. far has no events, so it can add nothing to seen; it
        // serves the nearest-trigger query.
        ASSERT_TRUE(doc->ParseText(R"(<R><Triggers><t name="gate"><e type="11" water_height="2.5"/><e type="3"/>)"
                                   R"(<e type="3"/></t><t name="far" pos="10,0,0"/></Triggers></R>)"));
        scene->LoadTriggers(*doc.Get(), nullptr);
    }
    void TearDown() override {
        ASSERT_TRUE(python::testing::Exec("seen = []\n"));
        ScriptSceneTest::TearDown();
    }
    // Eval gives the Python repr of the result, so strings arrive with their quotes; a raised
    // exception arrives as "<error: ...>" text instead of failing the call.
    std::string Seen() { return python::testing::Eval("seen"); }
};

TEST_F(SceneTriggerScriptTest, TheTrackedPointFiresTheScenesCallbacksWithNameAndValue) {
    EXPECT_EQ(python::testing::Eval("scene.set_trigger_position((0, 0, 0))"),
              "<error: exceptions.TypeError: math3d.vector is needed!>");
    EXPECT_EQ(python::testing::Eval("scene.set_trigger_callback(11, 5)"),
              "<error: exceptions.TypeError: use callable function for enter_cb!>");
    EXPECT_EQ(python::testing::Eval("scene.set_trigger_callback(11, None, 5)"),
              "<error: exceptions.TypeError: use callable function for leave_cb!>");
    // No event has type 14, so that binding stays silent. Entering at the origin reports events 0,
    // 1 and 2 in order; leaving at x = 5 reports type 11 alone, as type 3 was given no leave
    // callable.
    ASSERT_TRUE(
        python::testing::Exec("def on_enter(name, value): seen.append(('in', name, value))\n"
                              "def on_leave(name, value): seen.append(('out', name, value))\n"
                              "scene.set_trigger_callback(14, on_enter, on_leave)\n"
                              "scene.set_trigger_callback(11, on_enter, on_leave)\n"
                              "scene.set_trigger_callback(3, on_enter)\n"
                              "scene.set_trigger_position(math3d.vector(0, 0, 0))\n"
                              "scene.set_trigger_position(math3d.vector(5, 0, 0))\n"));
    EXPECT_EQ(Seen(), "[('in', 'gate', 2.5), ('in', 'gate', 0.0), ('in', 'gate', 0.0), ('out', 'gate', 2.5)]");
    // Only an enter callable given: the leave callable of the type is cleared too.
    ASSERT_TRUE(
        python::testing::Exec("seen = []\nscene.set_trigger_callback(11, on_enter)\n"
                              "scene.set_trigger_position(math3d.vector(0, 0, 0))\n"
                              "scene.set_trigger_position(math3d.vector(5, 0, 0))\n"));
    // The callables find the new list because Python looks a global up when the function runs. The
    // three entries repeat, and the ('out', 'gate', 2.5) of the first round is missing.
    EXPECT_EQ(Seen(), "[('in', 'gate', 2.5), ('in', 'gate', 0.0), ('in', 'gate', 0.0)]");
}

TEST_F(SceneTriggerScriptTest, QueriesHandOutTriggersThatSwitchThemselvesAndTheirEvents) {
    EXPECT_EQ(python::testing::Eval("scene.get_trigger('none')"), "None");
    EXPECT_EQ(python::testing::Eval("str(scene.get_trigger('gate'))"), "'scene_trigger'");
    // No position has been set in this test yet, so the point is in no trigger.
    EXPECT_EQ(python::testing::Eval("scene.get_active_trigger()"), "None");
    ASSERT_TRUE(
        python::testing::Exec("scene.set_trigger_position(math3d.vector(0, 0, 0))\n"
                              "active = scene.get_active_trigger()\n"
                              "near = scene.get_nearest_trigger(9.0, 0.0, 0.0)\n"));
    EXPECT_EQ(python::testing::Eval("type(active).__name__"), "'trigger'");
    SceneTrigger& gate = *scene->FindTrigger("gate");
    // With the flag left out, set_event_enable and enable_all_trigger_events both switch events
    // off, whatever their names suggest. No event has type 99, and writing to it raises nothing,
    // as Exec still succeeds.
    ASSERT_TRUE(
        python::testing::Exec("active.set_event_enable(3)\n"
                              "active.set_event_var_vector(11, 'water_height', 7.0, 0.0, 0.0, 0.0)\n"
                              "active.set_event_var_string(99, 'x', 'y')\n"
                              "scene.enable_all_trigger_events(11)\n"));
    EXPECT_FALSE(gate.GetEvent(1)->IsEnabled());
    EXPECT_TRUE(gate.GetEvent(2)->IsEnabled()) << "only the first event of the type";
    EXPECT_FALSE(gate.GetEvent(0)->IsEnabled());
    double value = 0.0;
    // Of the four numbers written, the first is the event's value: 7.0 replaces 2.5. It can be
    // read although the event is now disabled.
    gate.GetEvent(0)->GetValue(&value);
    EXPECT_EQ(value, 7.0);
    // The point is still at the origin, so IsInside turns false because of the switch and not
    // because of a move.
    ASSERT_TRUE(python::testing::Exec("active.set_enable(False)\n"));
    EXPECT_FALSE(gate.IsEnabled());
    EXPECT_FALSE(gate.IsInside());
    EXPECT_EQ(python::testing::Eval("near is not None and near != active"), "True");
    // A scene_trigger built directly by a script has no trigger behind it and raises the error of
    // a destroyed one.
    EXPECT_EQ(python::testing::Eval("world.scene_trigger().set_enable(True)"),
              "<error: exceptions.RuntimeError: Invalid scene trigger which has been destroyed!>");
}

TEST_F(SceneTriggerScriptTest, ATriggersOwnCallbackGetsTheValueAloneUntilTheScenesReplacesIt) {
    ASSERT_TRUE(
        python::testing::Exec("gate = scene.get_trigger('gate')\n"
                              "def own(value): seen.append(('own', value))\n"
                              "def wide(name, value): seen.append(('wide', name, value))\n"));
    EXPECT_EQ(python::testing::Eval("gate.set_callback(5, None)"),
              "<error: exceptions.TypeError: use callable function for enter_cb!>");
    ASSERT_TRUE(
        python::testing::Exec("gate.set_callback(None, own)\n"
                              "scene.set_trigger_position(math3d.vector(0, 0, 0))\n"
                              "scene.set_trigger_position(math3d.vector(5, 0, 0))\n"));
    // One leave for each of the three events, each given the shared value (the water height last written).
    EXPECT_EQ(Seen(), "[('own', 2.5), ('own', 2.5), ('own', 2.5)]");
    ASSERT_TRUE(
        python::testing::Exec("seen = []\nscene.set_trigger_callback(11, wide)\n"
                              "scene.set_trigger_position(math3d.vector(0, 0, 0))\n"));
    // The two type 3 events add nothing: wide is bound to type 11, and own was given as a leave
    // callable only.
    EXPECT_EQ(Seen(), "[('wide', 'gate', 2.5)]");
    // A callback that replaces itself while it runs; new, it has seen no entry and holds 0.
    ASSERT_TRUE(
        python::testing::Exec("seen = []\n"
                              "def swap(value): seen.append(('swap', value)); gate.set_callback(None, None)\n"
                              "gate.set_callback(None, swap)\n"
                              "scene.set_trigger_position(math3d.vector(5, 0, 0))\n"));
    // Three events are left by this move, yet swap runs once: its first call clears gate's
    // callables, so the remaining events have nothing to call.
    EXPECT_EQ(Seen(), "[('swap', 0.0)]");
    ASSERT_TRUE(python::testing::Exec("del gate\n"));
}

TEST_F(SceneTriggerScriptTest, ACallbackThatDestroysTheSceneEndsThePassAndTheSceneGoesAfterIt) {
    // scene.destroy() runs while set_trigger_position is still on the call stack. Exec returning
    // true shows that the move came back without a Python error.
    ASSERT_TRUE(
        python::testing::Exec("def end(name, value): seen.append(('end', name)); scene.destroy()\n"
                              "scene.set_trigger_callback(11, end)\n"
                              "scene.set_trigger_position(math3d.vector(0, 0, 0))\n"));
    EXPECT_EQ(Seen(), "[('end', 'gate')]");
    // The script's handle outlives the scene: destroyed can still be read on it, while get_trigger
    // raises.
    EXPECT_EQ(python::testing::Eval("scene.destroyed"), "True");
    EXPECT_EQ(python::testing::Eval("scene.get_trigger('gate')"),
              "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call scene.destroy() before?>");
}

}  // namespace
}  // namespace zubo::world
