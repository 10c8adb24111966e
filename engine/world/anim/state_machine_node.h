#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>

#include "engine/world/anim/blend_node.h"

namespace zubo::world {

class MachineState;
class MachineTransition;

// A blend node that plays one state at a time and cross-fades to another when a transition
// fires, on a parameter change or at an exit time. Every state's node is a child; entering a
// state restarts its node. Without a current state it stays idle. Within one call a state is
// entered at most once, so a cycle of transitions that keep holding ends.
class StateMachineNode final : public BlendNode {
public:
    static constexpr float kNoTimeScaleFade = 100000.0f;

    explicit StateMachineNode(Animator* owner);
    ~StateMachineNode() override;

    void Reset() override;
    void Initialize() override;
    std::string GetTypeName() const override { return "[StateMachineNode]"; }

    // Null (logged) for a used id, or a node the machine cannot hold.
    MachineState* AddState(int32_t id, const std::string& name, IAnimationNode* node);
    MachineState* GetAnyState() const { return anyState; }
    MachineState* GetCurrentState() const { return currentState; }
    // Stores the id; false (logged), the current state kept, when no state has it.
    bool SetStartState(int32_t id);
    // A condition of t changed: t is tried when it starts at the current or the any-state.
    void OnConditionChanged(MachineTransition& t);
    // t's exit time passed.
    void OnExitReached(MachineTransition& t);

    bool absoluteTransitDuration = false;
    int32_t startStateId = 0;
    std::map<int32_t, MachineState*> states;
    std::string anyStateName = "AnyState";

private:
    void Enter(MachineState* state);
    void Leave(MachineState* state);
    void Transit(MachineState* destination, float duration);
    void TryTransition(MachineTransition& t);

    MachineState* anyState;
    MachineState* currentState = nullptr;
    std::unordered_set<const MachineState*> enteredThisCall;
    int32_t transitDepth = 0;
};

PyTypeObject* StateMachineNodeType();

}  // namespace zubo::world
