#include "engine/world/anim/state_machine_node.h"

#include "engine/utils/log_front.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/machine_state.h"
#include "engine/world/anim/machine_transition.h"

namespace zubo::world {

StateMachineNode::StateMachineNode(Animator* owner)
    : BlendNode(owner, StateMachineNodeType()), anyState(new MachineState(this, 0, anyStateName, nullptr)) {
    states[0] = anyState;
}

StateMachineNode::~StateMachineNode() {
    for (auto& [id, state] : states) {
        state->Detach();
    }
    for (auto& [id, state] : states) {
        state->DecRef();
    }
}

MachineState* StateMachineNode::AddState(int32_t id, const std::string& name, IAnimationNode* node) {
    if (states.count(id) != 0) {
        common::LogError("[StateMachineNode] New MachineState id <%d> conflict with others", id);
        return nullptr;
    }
    BlendNodeChildState* link = AddChild(node);
    if (link == nullptr) {
        return nullptr;
    }
    auto* state = new MachineState(this, id, name, link);
    states[id] = state;
    return state;
}

bool StateMachineNode::SetStartState(int32_t id) {
    startStateId = id;
    const auto found = states.find(id);
    // The any-state is never current.
    if (found == states.end() || found->second == anyState) {
        common::LogError("[StateMachineNode] Can't find start state id: %d", id);
        return false;
    }
    currentState = found->second;
    return true;
}

void StateMachineNode::Initialize() {
    BlendNode::Initialize();
    for (auto& [id, state] : states) {
        for (MachineTransition* transition : state->transitions) {
            const auto found = states.find(transition->dstStateId);
            if (found == states.end()) {
                common::LogError("[StateMachineNode] Can't find dst MachineState id <%d> in MachineTransition",
                                 transition->dstStateId);
                break;
            }
            transition->dstState = found->second;
        }
    }
    for (auto& [id, state] : states) {
        IAnimationNode* node = state->Node();
        if (node == nullptr) {
            continue;
        }
        for (MachineTransition* transition : state->transitions) {
            if (transition->exitTime > 0.0f) {
                node->exitTransition = transition;
            }
        }
    }
    if (currentState != nullptr) {
        Enter(currentState);
    }
}

void StateMachineNode::Reset() {
    if (currentState != nullptr) {
        Leave(currentState);
    }
    const auto found = states.find(startStateId);
    if (found != states.end() && found->second != anyState) {
        currentState = found->second;
    }
    if (currentState != nullptr) {
        Enter(currentState);
    }
    BlendNode::Reset();
}

void StateMachineNode::Enter(MachineState* state) {
    if (state->childLink == nullptr) {
        return;
    }
    state->childLink->SetTargetWeight(1.0f);
    state->childLink->childNode->SetPhase(0.0f);
}

void StateMachineNode::Leave(MachineState* state) {
    if (state->childLink != nullptr) {
        state->childLink->SetTargetWeight(0.0f);
    }
    if (state->leaveCallback != nullptr) {
        state->leaveCallback->Queue();
    }
}

void StateMachineNode::Transit(MachineState* destination, float duration) {
    ++transitDepth;
    // One hop after another rather than one call inside the next: a script may chain any
    // number of states.
    while (currentState != nullptr && destination != nullptr && enteredThisCall.insert(destination).second) {
        float fade = duration;
        if (absoluteTransitDuration) {
            IAnimationNode* node = currentState->Node();
            if (node != nullptr) {
                const Timing& now = node->GetTiming();
                fade = node->timeScale > 0.0f ? now.duration * duration / node->timeScale : kNoTimeScaleFade;
            }
        }
        smoothWeightsDuration = fade;
        Leave(currentState);
        currentState = destination;
        Enter(destination);
        MachineState* next = nullptr;
        for (MachineTransition* transition : destination->transitions) {
            if (transition->dstState != nullptr && transition->Check(false) &&
                enteredThisCall.count(transition->dstState) == 0) {
                next = transition->dstState;
                duration = transition->duration;
                break;
            }
        }
        destination = next;
    }
    if (--transitDepth == 0) {
        enteredThisCall.clear();
    }
}

void StateMachineNode::TryTransition(MachineTransition& t) {
    if (t.dstState != nullptr && t.Check(false)) {
        Transit(t.dstState, t.duration);
    }
}

void StateMachineNode::OnConditionChanged(MachineTransition& t) {
    if (currentState != nullptr && (t.srcState == currentState || t.srcState == anyState)) {
        TryTransition(t);
    }
}

void StateMachineNode::OnExitReached(MachineTransition& t) {
    if (t.srcState == currentState && t.dstState != nullptr && t.Check(true)) {
        Transit(t.dstState, t.duration);
    }
}

}  // namespace zubo::world
