/*
 * Keeps one state of a state machine together with its outgoing transitions. The state reaches its
 * node through a child slot it does not own and its machine through a weak reference, so both can
 * be missing. Detach cuts these links while scripts may still hold the state, and the destructor
 * releases the transitions.
 */
#include "engine/world/anim/machine_state.h"

#include <utility>

#include "engine/utils/log_front.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/i_animation_node.h"
#include "engine/world/anim/machine_transition.h"
#include "engine/world/anim/state_machine_node.h"

namespace zubo::world {

MachineState::MachineState(StateMachineNode* machine, int32_t id, std::string name, BlendNodeChildState* childLink)
    : PyObjectPlus(MachineStateType()), id(id), childLink(childLink), name(std::move(name)), machine(machine) {}

MachineState::~MachineState() {
    for (MachineTransition* transition : transitions) {
        // A script may keep the transition alive past this state, so its raw pointer back here is
        // cleared before the reference is dropped.
        transition->Detach();
        transition->DecRef();
    }
}

StateMachineNode* MachineState::GetMachine() const { return dynamic_cast<StateMachineNode*>(machine.Get()); }

IAnimationNode* MachineState::Node() const { return childLink != nullptr ? childLink->childNode : nullptr; }

MachineTransition* MachineState::AddTransition(int32_t dst, float duration, float exitTime) {
    auto* transition = new MachineTransition(this, dst, duration, exitTime);
    // The list keeps the reference made by new; the returned pointer carries no extra one.
    transitions.push_back(transition);
    return transition;
}

bool MachineState::SetBoneTreeWeight(const std::string& bone, float weight) {
    if (childLink == nullptr) {
        common::LogError("[StateMachineNode] The state <%d> has no node.", id);
        return false;
    }
    return childLink->SetBoneTreeWeight(bone, weight);
}

void MachineState::BindFinishSignal(const std::string& signal) {
    StateMachineNode* owner = GetMachine();
    // The old callback goes first, so a state whose machine is gone ends up with none.
    leaveCallback.reset();
    if (owner != nullptr) {
        leaveCallback = std::make_unique<StateLeaveCallback>(owner->GetAnimatorRef(), signal);
    }
}

void MachineState::Detach() {
    // The node's raw exitTransition is cleared only if it belongs to this state. This must come
    // before childLink is reset, because Node reads through it.
    if (IAnimationNode* node = Node()) {
        for (MachineTransition* transition : transitions) {
            if (node->exitTransition == transition) {
                node->exitTransition = nullptr;
            }
        }
    }
    childLink = nullptr;
    for (MachineTransition* transition : transitions) {
        transition->Detach();
    }
}

}  // namespace zubo::world
