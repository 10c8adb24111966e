/*
 * Checks how an animator's parameters are created from text, compared with stored words, and how
 * they tell their handlers about a change. A parameter comes from the animator's table, a handler
 * binds it with AddParameter, and SetValue then notifies the bound handlers with the index under
 * which each knows the parameter. RecordingHandler keeps those indices, while ActingHandler runs
 * an action in the middle of a notice. The last tests cover handlers that go away, between changes
 * and during one.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/animator_parameter_table.h"
#include "tests/engine/world/anim/anim_tree_support.h"

namespace zubo::world {
namespace {

using testing::RecordingHandler;

class TreeParameters : public testing::TreeTest {
protected:
    // Refers to the table of the animator owned by the base fixture, which is constructed before
    // this member.
    AnimatorParameterTable& table = animator->GetParameters();
};

TEST_F(TreeParameters, FloatsChangeOnlyBeyondTheThresholdAndTellOnlyActiveOwners) {
    auto* speed = static_cast<FloatParameter*>(table.CreateParameter("Float", "speed", "1.0"));
    ASSERT_NE(speed, nullptr);
    RecordingHandler active;
    RecordingHandler idle;
    idle.ownerActive = false;
    active.AddParameter(speed);
    idle.AddParameter(speed);
    // The step of 0.000005 is too small and is dropped, with neither a new value nor a notice. The
    // step of 0.00002 below is large enough for both, so the threshold lies between them.
    speed->SetValue(1.000005f);
    EXPECT_FLOAT_EQ(speed->GetValue(), 1.0f);
    EXPECT_TRUE(active.changes.empty());
    speed->SetValue(1.00002f);
    EXPECT_FLOAT_EQ(speed->GetValue(), 1.00002f);
    EXPECT_EQ(active.changes, std::vector<uint32_t>{0});
    EXPECT_TRUE(idle.changes.empty());
    // Going back to the default is an ordinary change of about 0.00002, so the active handler is
    // told a second time.
    speed->ResetToDefault();
    EXPECT_FLOAT_EQ(speed->GetValue(), 1.0f);
    EXPECT_EQ(active.changes.size(), 2u);
}

TEST_F(TreeParameters, IntsAndBoolsTellEachRealChangeUnderTheirBindingIndex) {
    // The leading digits are read and the rest is ignored, so "7x" gives 7.
    auto* count = static_cast<IntParameter*>(table.CreateParameter("Int", "count", "7x"));
    auto* flag = static_cast<BoolParameter*>(table.CreateParameter("Bool", "flag", "False"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(count->GetValue(), 7);
    RecordingHandler handler;
    // The order of binding sets the index: flag gets 0 and count gets 1. Count is changed first
    // further down, hence the expected {1, 0}.
    handler.AddParameter(flag);
    handler.AddParameter(count);
    count->SetValue(7);
    flag->SetValue(false);
    EXPECT_TRUE(handler.changes.empty());
    count->SetValue(-2);
    flag->SetValue(true);
    EXPECT_EQ(handler.changes, (std::vector<uint32_t>{1, 0}));
    EXPECT_TRUE(count->Greater(BaseParameter::IntWord(-3)));
    EXPECT_FALSE(count->Greater(BaseParameter::IntWord(-2)));
    EXPECT_TRUE(count->Equals(BaseParameter::IntWord(-2)));
}

TEST_F(TreeParameters, ATriggerSatisfiesOneEqualityCheck) {
    auto* trigger = static_cast<TriggerParameter*>(table.CreateParameter("Trigger", "jump", "False"));
    ASSERT_NE(trigger, nullptr);
    trigger->SetValue(true);
    // The first successful check uses the trigger up, so the same question asked again fails and
    // the value reads false. Equals is therefore not a plain read for this type.
    EXPECT_TRUE(trigger->Equals(BaseParameter::BoolWord(true)));
    EXPECT_FALSE(trigger->Equals(BaseParameter::BoolWord(true)));
    EXPECT_FALSE(trigger->GetValue());
    // A float compares exactly, and NaN never equals.
    auto* value = static_cast<FloatParameter*>(table.CreateParameter("Float", "value", "0.5"));
    EXPECT_TRUE(value->Equals(BaseParameter::FloatWord(0.5f)));
    EXPECT_FALSE(value->Equals(BaseParameter::FloatWord(std::nanf(""))));
}

TEST_F(TreeParameters, CreationRefusesOtherTypesAndBoolDefaults) {
    struct Case {
        const char* type;
        const char* value;
        bool made;
    };
    // All six cases use the name "p", so a later success takes over the name from an earlier one.
    // The type is case-sensitive, as "float" shows, and flags accept "True" but not "true" or "0".
    for (const Case& c : {Case{"Bool", "true", false}, Case{"Bool", "True", true}, Case{"Trigger", "0", false},
                          Case{"Trigger", "False", true}, Case{"Vector", "1", false}, Case{"float", "1", false}}) {
        EXPECT_EQ(table.CreateParameter(c.type, "p", c.value) != nullptr, c.made) << c.type << " " << c.value;
    }
    // The last made one holds the name.
    EXPECT_NE(dynamic_cast<TriggerParameter*>(table.FindParameter("p")), nullptr);
    EXPECT_EQ(table.FindParameter("none"), nullptr);
}

TEST_F(TreeParameters, AnonymousParametersAreNumberedFloatsOfDefaultOne) {
    BaseParameter* first = table.FindOrCreateAnonymousParameter("missing");
    // Asking again for the same missing name makes another parameter, because the first was stored
    // under its generated name only. Asking for that generated name finds it.
    BaseParameter* second = table.FindOrCreateAnonymousParameter("missing");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "____anonymous_parameter_0__");
    EXPECT_EQ(second->GetName(), "____anonymous_parameter_1__");
    EXPECT_FLOAT_EQ(static_cast<FloatParameter*>(first)->GetValue(), 1.0f);
    EXPECT_EQ(table.FindOrCreateAnonymousParameter("____anonymous_parameter_0__"), first);
}

TEST_F(TreeParameters, AHandlerThatGoesLeavesItsParametersListeners) {
    auto* speed = static_cast<FloatParameter*>(table.CreateParameter("Float", "speed", "0"));
    RecordingHandler kept;
    kept.AddParameter(speed);
    {
        // Destroyed at the end of this block while speed lives on. Its destructor has to take it
        // off the listeners, or the next SetValue would call into a dead handler.
        RecordingHandler gone;
        gone.AddParameter(speed);
    }
    speed->SetValue(2.0f);
    EXPECT_EQ(kept.changes.size(), 1u);
}

// Runs its action when told, after recording the notice.
class ActingHandler final : public AnimationBaseHandler {
public:
    void OnParameterChanged(uint32_t) override {
        // Counted before the action runs, so the notice in which a listener leaves is included.
        ++told;
        if (action) {
            action();
        }
    }
    void Update() override {}
    bool IsValid() override { return true; }

    int told = 0;
    std::function<void()> action;
};

TEST_F(TreeParameters, AListenerThatLeavesDuringANoticeLeavesNoOtherUntold) {
    // Which of three listeners leaves, during whose notice: one leaving in its own notice drops
    // its binding, one told by another goes altogether.
    struct Case {
        size_t leaving;
        size_t actor;
    };
    int made = 0;
    // The leaver stands at, before or after the actor's position. Removing an entry at or before
    // the current one shifts those behind it, which is where a plain index loop would pass over a
    // listener.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{0, 1}, Case{1, 2}, Case{2, 0}}) {
        SCOPED_TRACE(::testing::Message() << "leaving " << c.leaving << ", told by " << c.actor);
        auto* speed =
            static_cast<FloatParameter*>(table.CreateParameter("Float", "speed" + std::to_string(made++), "0"));
        ASSERT_NE(speed, nullptr);
        std::array<std::unique_ptr<ActingHandler>, 3> handlers;
        for (auto& handler : handlers) {
            handler = std::make_unique<ActingHandler>();
            handler->AddParameter(speed);
        }
        // The action runs on both changes when the actor stays. The second reset() then finds a
        // null pointer and does nothing.
        handlers[c.actor]->action = [&handlers, speed, c] {
            if (c.leaving == c.actor) {
                speed->RemoveListener(handlers[c.leaving].get());
            } else {
                handlers[c.leaving].reset();
            }
        };
        speed->SetValue(1.0f);
        // The second change shows that the listener list is still whole after the removal: those
        // that stayed reach 2, and one that dropped its own binding stays at 1.
        speed->SetValue(2.0f);
        for (size_t i = 0; i < handlers.size(); ++i) {
            if (i != c.leaving) {
                EXPECT_EQ(handlers[i]->told, 2) << "listener " << i;
            } else if (handlers[i] != nullptr) {
                EXPECT_EQ(handlers[i]->told, 1) << "listener " << i;
            }
        }
    }
}

}  // namespace
}  // namespace zubo::world
