// Scene triggers: the box and sphere zones against numpy's inverse placements, the order of exits and
// entries, once events, disabling, callbacks, the scene's queries and the event list.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math3d/matrix3.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_triggers_callback.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_events.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/trigger_test_support.h"
#include "tests/support/recording_log.h"
#include "trigger_expectations.inc"

namespace zubo::world::testing {
namespace {

class SceneTriggerTest : public ::testing::Test {
protected:
    // Each call adds to the triggers already loaded, in file order, so indices go on counting
    // across calls. A failed parse ends this helper but not the test that called it.
    void Load(const std::string& triggers) {
        utils::XmlDocHandle doc;
        doc.CreateTextDoc();
        ASSERT_TRUE(doc->ParseText(("<R><Triggers>" + triggers + "</Triggers></R>").c_str()));
        scene->LoadTriggers(*doc.Get(), nullptr);
    }
    // The index must be that of a loaded trigger, since the result is dereferenced unchecked.
    SceneTrigger& Trigger(size_t index) { return *scene->GetTrigger(index); }

    zubo::testing::EngineWideLog log;
    RenderStandIn renderer;
    FakeTriggerClock clock;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SceneTriggerTest, BoxesAndSpheresHoldThePointsNumpysInversePlacementsPutInside) {
    for (const TriggerZonePlacement& expected : kTriggerZonePlacements) {
        math3d::Transform placement;
        placement.translation = {expected.t[0], expected.t[1], expected.t[2]};
        placement.scale = {expected.s[0], expected.s[1], expected.s[2]};
        math3d::Matrix3 rows;
        for (int k = 0; k < 9; ++k)
            rows.m[k / 3][k % 3] = expected.r[k];
        placement.SetRotation(rows);
        // The box gets its transform before its zone type and the sphere the other way round, so
        // both orders of the two setters are covered.
        SceneTrigger box(*scene), sphere(*scene);
        box.SetTransform(placement);
        box.SetZoneType(SceneTrigger::kBoxZone);
        sphere.SetZoneType(SceneTrigger::kSphereZone);
        sphere.SetTransform(placement);
        const math3d::Transform& inverse = box.GetInversePlacement();
        for (int axis = 0; axis < 3; ++axis) {
            // The tolerance grows with the size of the value: 1e-4 near zero, about 1e-2 at 100.
            EXPECT_NEAR(inverse.translation[axis], expected.ti[axis], 1e-4f * (1.0f + std::fabs(expected.ti[axis])));
            EXPECT_FLOAT_EQ(inverse.scale[axis], expected.si[axis]);
        }
        for (int k = 0; k < 9; ++k)
            EXPECT_FLOAT_EQ(inverse.rotation.m[k / 3][k % 3], expected.ri[k]);
        // The loop variable refers into the table itself, so the pointer difference is the
        // placement's index, which the points name as their own.
        const auto index = static_cast<int>(&expected - kTriggerZonePlacements);
        for (const TriggerZonePoint& point : kTriggerZonePoints) {
            if (point.placement != index)
                continue;
            const Vector3 p{point.p[0], point.p[1], point.p[2]};
            EXPECT_EQ(box.Contains(p), point.inBox) << index << " " << p.x << "," << p.y << "," << p.z;
            EXPECT_EQ(sphere.Contains(p), point.inSphere) << index << " " << p.x << "," << p.y << "," << p.z;
        }
    }
    // Exactly on a face, or at radius 1, is outside.
    SceneTrigger box(*scene);
    box.SetZoneType(SceneTrigger::kBoxZone);
    // The box reaches half the scale from the centre and the sphere the whole scale. With centre x
    // 1 and scale 2 the box face is at x 2, and x 1.999 lies at 0.4995 of the 0.5 allowed. The
    // sphere's surface is at x 3, and x 2.999 lies at 0.9995 of the radius 1.
    box.SetTransform(TriggerPlacement({1, 2, 3}, {2, 4, 8}));
    EXPECT_FALSE(box.Contains({2, 2, 3}));
    EXPECT_TRUE(box.Contains({1.999f, 2, 3}));
    box.SetZoneType(SceneTrigger::kSphereZone);
    EXPECT_FALSE(box.Contains({3, 2, 3}));
    EXPECT_TRUE(box.Contains({2.999f, 2, 3}));
}

TEST_F(SceneTriggerTest, ABadZoneTypeIsLoggedAndKeepsTheZone) {
    SceneTrigger trigger(*scene);
    // Even the centre is outside until a zone type is set.
    EXPECT_FALSE(trigger.Contains({0, 0, 0})) << "no zone, nothing inside";
    trigger.SetZoneType(SceneTrigger::kSphereZone);
    trigger.SetZoneType(3);
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] scene trigger checker type [3] is wrong!"));
    EXPECT_EQ(trigger.GetZoneType(), SceneTrigger::kSphereZone);
    // The point 0.9 tells the two zones apart: it is within the sphere's radius of 1 but beyond
    // the box's half width of 0.5.
    EXPECT_TRUE(trigger.Contains({0.9f, 0, 0})) << "still the sphere";
}

TEST_F(SceneTriggerTest, ExitsComeBeforeEntriesAndEveryTriggerSteps) {
    Load(R"(<t name="west" pos="0,0,0" scale="2,2,2"><e type="3"/></t>)"
         R"(<t name="east" pos="1.5,0,0" scale="2,2,2"><e type="6"/></t>)");
    RecordingTriggersCallback callback;
    scene->SetTriggerCallback(&callback);
    // West covers x from -1 to 1 and east from 0.5 to 2.5, so -0.5 is in west alone and 2.0 in
    // east alone.
    scene->UpdateTriggers({-0.5f, 0, 0});
    EXPECT_EQ(scene->GetActiveTrigger(), &Trigger(0));
    callback.calls.clear();
    // From west only into east only in one call: west's exit runs first.
    scene->UpdateTriggers({2.0f, 0, 0});
    // The name is set before a trigger's event calls and taken back to none once the exits are
    // done, so the entries that follow start from a clean name.
    EXPECT_EQ(callback.calls,
              (std::vector<std::string>{"trigger west", "leave 3", "trigger (none)", "trigger east", "enter 6"}));
    EXPECT_EQ(scene->GetActiveTrigger(), &Trigger(1));
    EXPECT_FALSE(Trigger(0).IsEntered());
    EXPECT_TRUE(Trigger(1).IsEntered());
    scene->UpdateTriggers({9.0f, 0, 0});
    EXPECT_EQ(scene->GetActiveTrigger(), nullptr);
}

TEST_F(SceneTriggerTest, OnceEventsFireOnTheFirstEntryAndItsExitUntilReset) {
    Load(R"(<t name="gate"><e type="3" function="1"/><e type="6"/></t>)");
    RecordingTriggersCallback callback;
    scene->SetTriggerCallback(&callback);
    // One entry and one exit. The calls are cleared first and returned by value, so each visit
    // yields its own list.
    const auto visit = [&] {
        callback.calls.clear();
        scene->UpdateTriggers({0, 0, 0});
        scene->UpdateTriggers({5, 0, 0});
        return callback.calls;
    };
    // The event with function 1 is the once event. On the second visit its leave is missing as
    // well as its enter, because an exit is told for the events that were entered.
    const std::vector<std::string> both = {"trigger gate", "enter 3", "enter 6",       "trigger gate",
                                           "leave 3",      "leave 6", "trigger (none)"};
    const std::vector<std::string> plain = {"trigger gate", "enter 6", "trigger gate", "leave 6", "trigger (none)"};
    EXPECT_EQ(visit(), both);
    EXPECT_EQ(visit(), plain);
    // The trigger counts its entries even when the once event stays silent, and resetting that
    // count is what lets the event fire again.
    EXPECT_EQ(Trigger(0).GetEnterCount(), 2u);
    scene->ResetTriggers();
    EXPECT_EQ(Trigger(0).GetEnterCount(), 0u);
    EXPECT_EQ(visit(), both);
}

TEST_F(SceneTriggerTest, DisablingInsideTakesTheChangesBackSilentlyAndEnablingEntersAgain) {
    Load(R"(<t name="glade"><e type="7" value0="-16777216"/><e type="3"/></t>)");
    RecordingTriggersCallback callback;
    scene->SetTriggerCallback(&callback);
    ColorBlend& ambient = scene->GetAmbientBlend();
    // Starts from white, so a red target of 1 later means that the change was taken back. As 32
    // unsigned bits the event's value0 is 0xFF000000, whose colour bytes are zero, hence a target
    // of 0 after the entry.
    ambient.Set(0xFFFFFFFFu);
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_EQ(ambient.to.r, 0.0f) << "the entry blends towards black";
    callback.calls.clear();
    // Disabling runs the exit at once, without waiting for the next UpdateTriggers.
    Trigger(0).SetEnable(false);
    EXPECT_FALSE(Trigger(0).IsInside());
    EXPECT_EQ(ambient.to.r, 1.0f) << "the exit ran";
    EXPECT_TRUE(callback.calls.empty()) << "without callbacks";
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_FALSE(Trigger(0).IsInside()) << "a disabled trigger does not enter";
    Trigger(0).SetEnable(true);
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_TRUE(Trigger(0).IsInside());
    // The list was empty until the trigger was enabled again, so exactly one full entry has been
    // told since.
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"trigger glade", "enter 7", "enter 3"}));
}

TEST_F(SceneTriggerTest, DisablingOutsideTheZoneTakesNothingBack) {
    Load(R"(<t name="glade"><e type="7" value0="-16777216"/></t>)");
    ColorBlend& ambient = scene->GetAmbientBlend();
    ambient.Set(0xFFFFFFFFu);
    Trigger(0).SetEnable(false);
    // A duration of zero or less means that no blend is running; an exit would have started one.
    EXPECT_LE(ambient.duration, 0.0f) << "no exit runs for a zone never entered";
    Trigger(0).SetEnable(true);
    scene->UpdateTriggers({0, 0, 0});
    scene->UpdateTriggers({5, 0, 0});
    // Clears the blend that the real exit just started, so a running blend after the disabling
    // could come from a second exit alone.
    ambient.ResetBlend();
    Trigger(0).SetEnable(false);
    EXPECT_LE(ambient.duration, 0.0f) << "nor for a zone already left";
}

TEST_F(SceneTriggerTest, ACallbackReachesTheTriggersOfItsMomentWithTheEventsValues) {
    Load(R"(<t name="a"><e type="11" water_height="2.5"/><e type="13"/></t>)");
    RecordingTriggersCallback callback;
    scene->SetTriggerCallback(&callback);
    // The callback is handed to the triggers present when it is set, so this one, loaded
    // afterwards, has none.
    Load(R"(<t name="late"/>)");
    EXPECT_EQ(Trigger(0).GetCallback(), &callback);
    EXPECT_EQ(Trigger(1).GetCallback(), nullptr);
    // Filled in beforehand so that the 0 expected below shows the slot was written, not merely
    // left untouched.
    callback.values[13] = 7.0;
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_DOUBLE_EQ(callback.values[11], 2.5);
    EXPECT_DOUBLE_EQ(callback.values[13], 0.0);
    // A disabled event does nothing but is still told to the scripts.
    Trigger(0).GetEvent(0)->SetEnable(false);
    callback.calls.clear();
    scene->UpdateTriggers({5, 0, 0});
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"trigger a", "leave 11", "leave 13", "trigger (none)"}));
}

TEST_F(SceneTriggerTest, QueriesByNameNearnessAndInsideAndForEveryEventOfAType) {
    EXPECT_EQ(scene->GetNearestTrigger({0, 0, 0}), nullptr);
    Load(R"(<t name="left" pos="-1,0,0"><e type="3"/></t><t name="right" pos="1,0,0"><e type="3"/><e type="6"/></t>)"
         R"(<t name="far" pos="9,0,0"/>)");
    EXPECT_EQ(scene->FindTrigger("right"), &Trigger(1));
    EXPECT_EQ(scene->FindTrigger("none"), nullptr);
    EXPECT_EQ(scene->GetNearestTrigger({0, 0, 0}), &Trigger(0)) << "the earlier of two as near";
    // From x 0.1 the left trigger is 1.1 away and the right one 0.9. At 0 both are 1 away and the
    // lower index wins.
    EXPECT_EQ(scene->GetNearestTrigger({0.1f, 0, 0}), &Trigger(1));
    scene->EnableAllTriggerEvents(3, false);
    EXPECT_FALSE(Trigger(0).GetEvent(0)->IsEnabled());
    EXPECT_FALSE(Trigger(1).GetEvent(0)->IsEnabled());
    EXPECT_TRUE(Trigger(1).GetEvent(1)->IsEnabled());
}

TEST_F(SceneTriggerTest, RemovingAnEventMovesTheLastIntoItsPlace) {
    Load(R"(<t name="list"><e type="3"/><e type="6"/><e type="13"/><e type="0"/><e type="14"/></t>)");
    SceneTrigger& trigger = Trigger(0);
    // Types 0 and 14 make no event, so five elements leave three: 3, 6 and 13.
    ASSERT_EQ(trigger.GetEventCount(), 3u);
    EXPECT_EQ(trigger.CreateEvent(0), nullptr);
    EXPECT_EQ(trigger.CreateEvent(14), nullptr);
    TriggerEvent* last = trigger.GetEvent(2);
    EXPECT_FALSE(trigger.RemoveEvent(3u));
    // The list 3, 6, 13 becomes 13, 6: order is not kept, and an index remembered from before may
    // now name another event.
    EXPECT_TRUE(trigger.RemoveEvent(0u));
    ASSERT_EQ(trigger.GetEventCount(), 2u);
    EXPECT_EQ(trigger.GetEvent(0), last);
    EXPECT_EQ(trigger.GetEvent(1)->GetType(), 6);
    EXPECT_EQ(trigger.GetEvent(2), nullptr);
    // Removing by pointer finds the event at its new index 0 and moves 6 there. The second call
    // with the same pointer finds no match.
    EXPECT_TRUE(trigger.RemoveEvent(last));
    EXPECT_FALSE(trigger.RemoveEvent(last));
    EXPECT_EQ(trigger.GetEvent(0)->GetType(), 6);
    EXPECT_EQ(trigger.GetEvent(0)->GetOwner(), &trigger);
}

TEST_F(SceneTriggerTest, AnEventDisabledInsideStopsAndResumesItsSteps) {
    Load(R"(<t name="lane"><e type="9" value0="1065353216" start="0,0,0" end="10,0,0"/></t>)");
    scene->UpdateTriggers({0, 0, 0});
    TriggerEvent& route = *Trigger(0).GetEvent(0);
    EXPECT_TRUE(route.IsActive());
    route.SetEnable(false);
    EXPECT_FALSE(route.IsActive());
    route.SetEnable(true);
    EXPECT_TRUE(route.IsActive()) << "the trigger is still inside";
    scene->UpdateTriggers({5, 0, 0});
    // Off and on again after the exit: enabling resumes an event when its trigger is inside, not
    // because it was once active.
    route.SetEnable(false);
    route.SetEnable(true);
    EXPECT_FALSE(route.IsActive()) << "outside, enabling does not resume it";
}

// Notes the trigger name each event callback hears; a hook given for a call ("enter 3") runs once, there.
class NestingCallback final : public ITriggersCallback {
public:
    void OnEventEnter(int type) override { Heard("enter ", type); }
    void OnEventLeave(int type) override { Heard("leave ", type); }
    // All event types share one slot, as the tests using this callback look at the calls and not
    // at the values.
    double* GetValueSlot(int) override { return &value; }
    void SetCurrentTrigger(const char* name) override { current = name != nullptr ? name : "(none)"; }
    std::map<std::string, std::function<void()>> hooks;
    std::vector<std::string> heard;

private:
    // The call is noted before its hook runs, so what a nested move causes is listed after the
    // call that caused it. The hook is moved out and erased before it is called, because it may
    // lead back here with the same call and must not run a second time.
    void Heard(const char* what, int type) {
        const std::string call = what + std::to_string(type);
        heard.push_back(call + " " + current);
        if (const auto found = hooks.find(call); found != hooks.end()) {
            const std::function<void()> hook = std::move(found->second);
            hooks.erase(found);
            hook();
        }
    }
    std::string current = "(none)";
    double value = 0.0;
};

// Callbacks that move the point again, two deep, from inside an entry: every callback hears its own
// trigger's name, and the trigger being entered leaves only at the next move, with each exit once.
TEST_F(SceneTriggerTest, APointMovedAgainFromACallbackFiresEveryEventOnceUnderItsOwnName) {
    Load(R"(<t name="a"><e type="3"/><e type="6"/></t><t name="b" pos="3,0,0"><e type="13"/></t>)");
    NestingCallback callback;
    scene->SetTriggerCallback(&callback);
    // The first hook moves the point into b while a is still being entered, and the second repeats
    // that move from inside b's entry. Then a's entry goes on with enter 6 under its own name,
    // although the point is already at x 3.
    callback.hooks["enter 3"] = [&] { scene->UpdateTriggers({3, 0, 0}); };
    callback.hooks["enter 13"] = [&] { scene->UpdateTriggers({3, 0, 0}); };
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_EQ(callback.heard, (std::vector<std::string>{"enter 3 a", "enter 13 b", "enter 6 a"}));
    EXPECT_TRUE(Trigger(0).IsInside()) << "the entry was not cut by an exit";
    callback.heard.clear();
    // The same point again, but now outside a pass: a's postponed exit runs, and b, which was
    // entered already, is silent.
    scene->UpdateTriggers({3, 0, 0});
    EXPECT_EQ(callback.heard, (std::vector<std::string>{"leave 3 a", "leave 6 a"}));
}

// A reset asked from an entry's callback waits for the pass to end: the events after it fire from the state
// the entry made, and then every trigger is back to its loaded state, so the point enters again.
TEST_F(SceneTriggerTest, AResetFromACallbackComesOnceThePassHasEnded) {
    Load(R"(<t name="a"><e type="7" value0="-16777216"/><e type="3" function="1"/></t>)");
    NestingCallback callback;
    scene->SetTriggerCallback(&callback);
    scene->GetAmbientBlend().Set(0xFFFFFFFFu);
    // The reset is asked for by the first event, yet the once event behind it still fires in the
    // same pass, and the entry is counted before the count is cleared.
    callback.hooks["enter 7"] = [&] { scene->ResetTriggers(); };
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_EQ(callback.heard, (std::vector<std::string>{"enter 7 a", "enter 3 a"}));
    EXPECT_EQ(Trigger(0).GetEnterCount(), 0u) << "reset after the entry counted";
    EXPECT_FALSE(Trigger(0).IsInside());
    EXPECT_EQ(scene->GetAmbientBlend().to.r, 1.0f) << "the entry's blend was taken back";
    callback.heard.clear();
    // The hook was used up by the first pass, so this entry is not reset.
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_EQ(callback.heard, (std::vector<std::string>{"enter 7 a", "enter 3 a"})) << "the once event fires again";
}

// A point stepped twice in one frame, also from a callback inside an exit, runs each exit once.
TEST_F(SceneTriggerTest, APointSteppedTwiceInAFrameRunsEachEntryAndExitOnce) {
    Load(R"(<t name="a"><e type="3"/><e type="6"/></t>)");
    NestingCallback callback;
    scene->SetTriggerCallback(&callback);
    scene->UpdateTriggers({0, 0, 0});
    scene->UpdateTriggers({0, 0, 0});
    // Steps the trigger directly as well, which must not enter it again.
    Trigger(0).Update();
    // Asks for the same exit from inside the exit, between leave 3 and leave 6; leave 6 must still
    // come, and once.
    callback.hooks["leave 3"] = [&] { scene->UpdateTriggers({5, 0, 0}); };
    scene->UpdateTriggers({5, 0, 0});
    scene->UpdateTriggers({5, 0, 0});
    EXPECT_EQ(callback.heard, (std::vector<std::string>{"enter 3 a", "enter 6 a", "leave 3 a", "leave 6 a"}));
    EXPECT_FALSE(Trigger(0).IsInside());
}

// A trigger switched off by a callback of its own entry takes back every entry, also those after it.
TEST_F(SceneTriggerTest, ATriggerSwitchedOffByItsEntrysCallbackTakesBackEveryEntry) {
    Load(R"(<t name="a"><e type="7" value0="-16777216"/><e type="5" value0="-16777216"/></t>)");
    NestingCallback callback;
    scene->SetTriggerCallback(&callback);
    scene->GetAmbientBlend().Set(0xFFFFFFFFu);
    scene->GetFogColorBlend().Set(0xFFFFFFFFu);
    // Switches the trigger off between its two colour events. The fog event is entered after that,
    // so the exit has to wait for the whole entry or the fog would stay black.
    callback.hooks["enter 7"] = [&] { Trigger(0).SetEnable(false); };
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_FALSE(Trigger(0).IsInside());
    EXPECT_EQ(scene->GetAmbientBlend().to.r, 1.0f) << "the ambient entry was taken back";
    EXPECT_EQ(scene->GetFogColorBlend().to.r, 1.0f) << "and so was the fog entry made after the callback";
}

// A callback moving the point within the zone in the middle of an entry leaves the trigger stepping the
// events entered after it; an event switched on by a callback of the exit stays still outside.
TEST_F(SceneTriggerTest, ACallbackInTheMiddleOfAnEntryOrExitLeavesEveryEventAsTheMoveLeftIt) {
    Load(R"(<t name="lane"><e type="3"/><e type="9" value0="1065353216" start="0,0,0" end="10,0,0"/>)"
         R"(<e type="13"/></t>)");
    NestingCallback callback;
    scene->SetTriggerCallback(&callback);
    TriggerEvent& route = *Trigger(0).GetEvent(1);
    // The point 0.1 is still in the zone, so the nested move may neither enter the trigger again
    // nor end the stepping of the route event, which is entered after this callback.
    callback.hooks["enter 3"] = [&] { scene->UpdateTriggers({0.1f, 0, 0}); };
    scene->UpdateTriggers({0, 0, 0});
    EXPECT_TRUE(route.IsActive());
    EXPECT_TRUE(Trigger(0).IsBlending()) << "the route is stepped";
    route.SetEnable(false);
    // The last event's leave switches the route back on while the trigger is being left. It must
    // not become active, as no later exit would stop it.
    callback.hooks["leave 13"] = [&] { route.SetEnable(true); };
    scene->UpdateTriggers({5, 0, 0});
    EXPECT_FALSE(route.IsActive()) << "the point is on its way out";
}

}  // namespace
}  // namespace zubo::world::testing
