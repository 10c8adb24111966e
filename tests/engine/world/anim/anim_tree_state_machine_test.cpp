/*
 * Builds small state machines over fixed-pose nodes and checks which state is current, how the
 * child weights are targeted and what is logged. Transitions are driven in two ways: setting a
 * parameter runs those whose conditions hold before the setter returns, while exit times fire from
 * the phase steps of the machine's update. Tests add states and transitions first and then call
 * Start, which picks the start state, initializes and activates. Later tests cover re-entry,
 * queued leave callbacks, reset and objects that outlive their machine.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/animator_callback.h"
#include "engine/world/anim/machine_state.h"
#include "engine/world/anim/machine_transition.h"
#include "engine/world/anim/state_machine_node.h"
#include "tests/engine/world/anim/anim_tree_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Holds a machine named "machine" and a log that captures engine messages. Some tests point
// machine at a fresh node for each case, and the helpers then work on that one.
class StateMachine : public testing::TreeTest {
protected:
    StateMachine() {
        common::SetEngineLog(&log);
        machine = static_cast<StateMachineNode*>(animator->CreateNode("StateMachine", "machine"));
    }
    // The log member is destroyed before the base destructor releases the animator, so the engine
    // must stop pointing at it here.
    ~StateMachine() override { common::SetEngineLog(nullptr); }

    // States 1.. with fixed nodes of a quarter cycle per update.
    void AddStates(int count) {
        // Ids start at 1 while nodes starts at 0, so state 2 plays nodes[1].
        for (int id = 1; id <= count; ++id) {
            testing::FixedPoseNode* node = Fixed();
            node->phaseStep = 0.25f;
            nodes.push_back(node);
            ASSERT_NE(machine->AddState(id, "s" + std::to_string(id), node), nullptr);
        }
    }
    MachineState* State(int id) { return machine->states.at(id); }
    // Transitions belong before this call. One added later needs another Initialize, as in the
    // chain test below.
    void Start(int id = 1) {
        ASSERT_TRUE(machine->SetStartState(id));
        machine->Initialize();
        machine->Activate();
    }
    // Returns -1 when no state is current, a value that no state in these tests uses as its id.
    int Current() const { return machine->GetCurrentState() != nullptr ? machine->GetCurrentState()->id : -1; }
    // Serves triggers as well as bools. Transitions that the change allows have already run when
    // this returns, so tests read Current() without a step.
    void SetBool(const char* name, bool value) {
        static_cast<BoolParameter*>(animator->GetParameter(name))->SetValue(value);
    }

    zubo::testing::RecordingLog log;
    StateMachineNode* machine = nullptr;
    std::vector<testing::FixedPoseNode*> nodes;
};

TEST_F(StateMachine, StateIdsAreUniqueAndZeroIsTheAnyState) {
    AddStates(1);
    EXPECT_EQ(machine->GetAnyState()->id, 0);
    EXPECT_EQ(machine->GetAnyState()->name, "AnyState");
    // The any state already occupies id 0, so adding 0 collides just as adding 1 twice does. A
    // refused state leaves no child behind, and 0 is refused as a start state too.
    EXPECT_EQ(machine->AddState(0, "zero", Fixed()), nullptr);
    EXPECT_TRUE(log.Contains("[StateMachineNode] New MachineState id <0> conflict with others"));
    EXPECT_EQ(machine->AddState(1, "again", Fixed()), nullptr);
    EXPECT_EQ(machine->children.size(), 1u);
    EXPECT_FALSE(machine->SetStartState(7));
    EXPECT_TRUE(log.Contains("[StateMachineNode] Can't find start state id: 7"));
    EXPECT_FALSE(machine->SetStartState(0));
    EXPECT_EQ(machine->GetTypeName(), "[StateMachineNode]");
}

TEST_F(StateMachine, ExitTimesFireAfterTheirWholeCycles) {
    struct Case {
        float exitTime;
        int updatesBeforeFiring;  // the transition fires on the next one
    };
    // Quarter steps: 1.0 fires on the first wrap, 2.5 at the half of the third cycle, 0.25 at once.
    for (const Case& c : {Case{1.0f, 3}, Case{2.5f, 9}, Case{0.25f, 0}, Case{3.0f, 11}}) {
        machine = static_cast<StateMachineNode*>(animator->CreateNode("StateMachine", ""));
        // Drops only the plain pointers; the references stay in own until the animator is
        // released.
        nodes.clear();
        AddStates(2);
        MachineTransition* t = State(1)->AddTransition(2, 0.0f, c.exitTime);
        // The fraction lies above 0 and up to 1, so exit time 1.0 means the end of the first
        // cycle, not the start of one. For 2.5, two cycles take 8 quarter steps and the half takes
        // 2 more: 9 updates pass and the tenth fires.
        EXPECT_GT(t->exitFraction, 0.0f);
        EXPECT_LE(t->exitFraction, 1.0f);
        Start();
        Step(machine, c.updatesBeforeFiring);
        EXPECT_EQ(Current(), 1) << c.exitTime;
        Step(machine);
        EXPECT_EQ(Current(), 2) << c.exitTime;
    }
}

TEST_F(StateMachine, ATransitionWithoutConditionsOrExitTimeNeverFires) {
    AddStates(2);
    MachineTransition* t = State(1)->AddTransition(2, 0.0f, 0.0f);
    Start();
    // Eight quarter steps make two full cycles, so neither a wrap nor an empty condition list
    // counts as a reason to fire.
    Step(machine, 8);
    EXPECT_EQ(Current(), 1);
    EXPECT_FALSE(t->Check(false));
    EXPECT_FALSE(t->Check(true));
}

TEST_F(StateMachine, ConditionsStopAtTheFirstFalseOneSoALaterTriggerStaysSet) {
    animator->AddParameter("Bool", "ready", "False");
    animator->AddParameter("Trigger", "go", "False");
    AddStates(2);
    MachineTransition* t = State(1)->AddTransition(2, 0.0f, 0.0f);
    // The order of these two calls matters. "ready" is tested first, and while it is false "go" is
    // not read; reading a trigger consumes it, so the reverse order would lose it.
    ASSERT_TRUE(t->AddCondition("Bool", "IsTrue", "ready", BaseParameter::BoolWord(true)));
    ASSERT_TRUE(t->AddCondition("Bool", "IsTrue", "go", BaseParameter::BoolWord(true)));
    Start();
    SetBool("go", true);
    EXPECT_EQ(Current(), 1);
    EXPECT_TRUE(static_cast<BoolParameter*>(animator->GetParameter("go"))->GetValue());
    SetBool("ready", true);
    EXPECT_EQ(Current(), 2);
    // Once "ready" holds, the second condition reads the trigger, which fires the transition and
    // clears it.
    EXPECT_FALSE(static_cast<BoolParameter*>(animator->GetParameter("go"))->GetValue());
}

TEST_F(StateMachine, FadeTimesAreRelativeOrAbsolute) {
    struct Case {
        bool absolute;
        float duration;
        float sourceDuration;
        float sourceTimeScale;
        float fade;
    };
    // With the flag set, the fade is the duration times the source's length over its time scale:
    // 0.25 * 4 / 1 = 1, and 0.5 * 2 / 2 = 0.5. A time scale of zero still yields a finite fade,
    // 100000.
    for (const Case& c : {Case{false, 0.5f, 2.0f, 2.0f, 0.5f}, Case{true, 0.5f, 2.0f, 2.0f, 0.5f},
                          Case{true, 0.25f, 4.0f, 1.0f, 1.0f}, Case{true, 0.5f, 2.0f, 0.0f, 100000.0f}}) {
        machine = static_cast<StateMachineNode*>(animator->CreateNode("StateMachine", ""));
        animator->AddParameter("Bool", "go", "False");
        machine->absoluteTransitDuration = c.absolute;
        testing::FixedPoseNode* source = Fixed(c.sourceDuration);
        source->timeScale = c.sourceTimeScale;
        machine->AddState(1, "a", source);
        machine->AddState(2, "b", Fixed());
        ASSERT_TRUE(State(1)->AddTransition(2, c.duration, 0.0f)->AddCondition("Bool", "True", "go", 1));
        Start();
        SetBool("go", true);
        ASSERT_EQ(Current(), 2);
        EXPECT_FLOAT_EQ(machine->smoothWeightsDuration, c.fade);
        // The target weights switch as soon as the transition fires, whatever the length of the
        // fade.
        EXPECT_EQ(State(2)->childLink->targetWeight, 1.0f);
        EXPECT_EQ(State(1)->childLink->targetWeight, 0.0f);
    }
}

TEST_F(StateMachine, AChainOfHoldingTransitionsRunsInOneCallAndACycleEnds) {
    animator->AddParameter("Bool", "go", "False");
    AddStates(3);
    ASSERT_TRUE(State(1)->AddTransition(2, 0.0f, 0.0f)->AddCondition("Bool", "True", "go", 1));
    ASSERT_TRUE(State(2)->AddTransition(3, 0.0f, 0.0f)->AddCondition("Bool", "True", "go", 1));
    Start();
    SetBool("go", true);
    EXPECT_EQ(Current(), 3);

    // 3 -> 1 -> 2 -> 3 -> 1 ... on a bool that reading does not consume: each state once.
    ASSERT_TRUE(State(3)->AddTransition(1, 0.0f, 0.0f)->AddCondition("Bool", "True", "go", 1));
    // Needed because the transition from 3 to 1 was added after Start, and its destination id has
    // yet to be resolved.
    machine->Initialize();
    // Lowering the bool first makes the next call a real change of value, which sets the
    // transitions going again.
    SetBool("go", false);
    SetBool("go", true);
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(State(3)->childLink->targetWeight, 1.0f);
    EXPECT_EQ(State(1)->childLink->targetWeight, 0.0f);
}

TEST_F(StateMachine, ALongScriptBuiltChainOfHoldingTransitionsRunsWithoutDeepCalls) {
    // Each hop once called the next: a chain this long overran the stack.
    constexpr int kStates = 20000;
    animator->AddParameter("Bool", "go", "False");
    for (int id = 1; id <= kStates; ++id) {
        ASSERT_NE(machine->AddState(id, "s" + std::to_string(id), Fixed()), nullptr);
    }
    // The last state gets no outgoing transition, so the chain ends there. All 19999 hops run
    // inside the single SetBool below.
    for (int id = 1; id < kStates; ++id) {
        ASSERT_TRUE(State(id)->AddTransition(id + 1, 0.0f, 0.0f)->AddCondition("Bool", "True", "go", 1));
    }
    Start();
    SetBool("go", true);
    EXPECT_EQ(Current(), kStates);
    EXPECT_EQ(State(kStates)->childLink->targetWeight, 1.0f);
    EXPECT_EQ(State(kStates - 1)->childLink->targetWeight, 0.0f);
}

TEST_F(StateMachine, AnAnyStateTransitionToTheCurrentStateReentersItAndQueuesItsLeave) {
    animator->AddParameter("Trigger", "again", "False");
    AddStates(1);
    PyObject* signals = PyList_New(0);
    // The list's bound append method acts as the script's leave handler, so each signal delivered
    // becomes an entry of the list.
    PyObject* append = PyObject_GetAttrString(signals, "append");
    animator->SetStateLeaveCallable(append);
    State(1)->BindFinishSignal("done");
    ASSERT_TRUE(machine->GetAnyState()->AddTransition(1, 0.0f, 0.0f)->AddCondition("Bool", "IsTrue", "again", 1));
    Start();
    Step(machine, 2);
    // Two quarter steps bring the node to 0.5. The 0 after the trigger shows that state 1 was
    // entered afresh, although the current id never changed.
    EXPECT_FLOAT_EQ(nodes[0]->GetTiming().phase, 0.5f);
    SetBool("again", true);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(nodes[0]->GetTiming().phase, 0.0f);
    // Leaving a state only queues its callback; the script is called later, from
    // InvokePendingCallbacks.
    ASSERT_EQ(animator->pendingCallbacks.size(), 1u);
    EXPECT_EQ(animator->pendingCallbacks[0], State(1)->leaveCallback.get());
    animator->InvokePendingCallbacks();
    ASSERT_EQ(PyList_GET_SIZE(signals), 1);
    EXPECT_STREQ(PyString_AsString(PyList_GET_ITEM(signals, 0)), "done");
    // Binding again replaces the queued callback, which leaves the queue.
    SetBool("again", true);
    State(1)->BindFinishSignal("other");
    EXPECT_TRUE(animator->pendingCallbacks.empty());
    // Takes the callable away from the animator before the test drops its own references to the
    // method and the list.
    animator->SetStateLeaveCallable(nullptr);
    Py_DECREF(append);
    Py_DECREF(signals);
}

TEST_F(StateMachine, MissingParametersAndDestinationsAreLoggedAndLeftOut) {
    AddStates(2);
    MachineTransition* t = State(1)->AddTransition(2, 0.0f, 0.0f);
    // A condition on an unknown parameter is refused and not stored, so the transition keeps an
    // empty list instead of a condition that points nowhere.
    EXPECT_FALSE(t->AddCondition("Float", "Greater", "nope", BaseParameter::FloatWord(1.0f)));
    EXPECT_TRUE(log.Contains("[StateMachineNode] Float Condition can't find param: nope"));
    EXPECT_FALSE(t->AddCondition("Int", "Equal", "none", 0));
    EXPECT_TRUE(log.Contains("[StateMachineNode] Int Condition can't find param: none"));
    EXPECT_TRUE(t->conditions.empty());

    MachineTransition* lost = State(2)->AddTransition(9, 0.0f, 1.0f);
    MachineTransition* after = State(2)->AddTransition(1, 0.0f, 0.5f);
    Start();
    EXPECT_TRUE(log.Contains("[StateMachineNode] Can't find dst MachineState id <9> in MachineTransition"));
    EXPECT_EQ(t->dstState, State(2));
    EXPECT_EQ(lost->dstState, nullptr);
    // State 1 exists, yet this destination stays null: resolving a state's transitions stops at
    // the first one whose destination is missing, and "lost" was added before "after".
    EXPECT_EQ(after->dstState, nullptr);
    // The last exit-time transition of a state is its node's.
    EXPECT_EQ(nodes[1]->exitTransition, after);
}

TEST_F(StateMachine, WithoutAStartStateTheMachineStaysIdle) {
    animator->AddParameter("Bool", "go", "False");
    AddStates(2);
    ASSERT_TRUE(machine->GetAnyState()->AddTransition(2, 0.0f, 0.0f)->AddCondition("Bool", "True", "go", 1));
    machine->Initialize();
    machine->Activate();
    // The any state's condition now holds, but without a current state there is nothing to leave,
    // so no node is activated.
    SetBool("go", true);
    Step(machine, 3);
    EXPECT_EQ(Current(), -1);
    EXPECT_FALSE(nodes[0]->IsActive());
    EXPECT_FALSE(nodes[1]->IsActive());
    machine->Reset();
    EXPECT_EQ(Current(), -1);
    ASSERT_TRUE(machine->SetStartState(1));
    // Reset enters a start state that was chosen late and gives it full weight at once, without a
    // fade.
    machine->Reset();
    EXPECT_EQ(State(1)->childLink->currentWeight, 1.0f);
}

TEST_F(StateMachine, ResetReturnsToTheStartState) {
    animator->AddParameter("Bool", "go", "False");
    AddStates(2);
    ASSERT_TRUE(State(1)->AddTransition(2, 0.0f, 0.0f)->AddCondition("Bool", "True", "go", 1));
    Start();
    SetBool("go", true);
    Step(machine);
    ASSERT_EQ(Current(), 2);
    // Clears the condition first, so that the transition from 1 to 2 no longer holds when Reset
    // enters state 1 again.
    SetBool("go", false);
    machine->Reset();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(State(1)->childLink->currentWeight, 1.0f);
    EXPECT_EQ(State(2)->childLink->currentWeight, 0.0f);
}

TEST_F(StateMachine, StatesAndTransitionsHeldByScriptsOutliveTheMachineDetached) {
    animator->AddParameter("Bool", "go", "False");
    AddStates(2);
    MachineState* state = State(1);
    MachineTransition* t = state->AddTransition(2, 0.0f, 0.5f);
    ASSERT_TRUE(t->AddCondition("Bool", "True", "go", 1));
    // These references stand in for script variables. Both pointers are taken beforehand because
    // machine must not be used once the animator is released.
    state->IncRef();
    t->IncRef();
    Start();
    ReleaseAnimator();
    EXPECT_EQ(state->childLink, nullptr);
    EXPECT_EQ(t->srcState, nullptr);
    // With the links to the machine cleared, both notifications must do nothing, even though "go"
    // was a condition and the step from 0 to 0.9 passes the exit time of 0.5.
    t->OnConditionChanged();
    t->OnExitStep(0.0f, 0.9f);
    t->DecRef();
    state->DecRef();
}

}  // namespace
}  // namespace zubo::world
