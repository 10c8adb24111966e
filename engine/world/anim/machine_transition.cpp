/*
 * Decides when a state machine may leave one state for another. Conditions are bound to animator
 * parameters and tested by Check, while OnExitStep counts the source node's cycles up to the exit
 * time. Changes and reached exits are passed to the machine found through srcState, and after
 * Detach they go nowhere.
 */
#include "engine/world/anim/machine_transition.h"

#include <cmath>

#include "engine/utils/log_front.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_animation_node.h"
#include "engine/world/anim/machine_state.h"
#include "engine/world/anim/state_machine_node.h"

namespace zubo::world {

MachineTransition::MachineTransition(MachineState* source, int32_t dstStateId, float duration, float exitTime)
    : PyObjectPlus(MachineTransitionType()),
      duration(duration),
      dstStateId(dstStateId),
      exitTime(exitTime),
      srcState(source) {
    if (exitTime > 0.0f) {
        // The part of a cycle at which the exit lies: 2.25 gives 0.25. A whole number such as 2.0
        // gives 0 and is moved to 1, the end of a cycle.
        exitFraction = std::fmod(exitTime, 1.0f);
        if (exitFraction <= 0.0f) {
            exitFraction = 1.0f;
        }
    }
}

bool MachineTransition::AddCondition(const char* kind, const std::string& mode, const std::string& parameter,
                                     uint32_t word) {
    StateMachineNode* machine = srcState != nullptr ? srcState->GetMachine() : nullptr;
    Animator* owner = machine != nullptr ? machine->GetAnimator() : nullptr;
    BaseParameter* found = owner != nullptr ? owner->GetParameter(parameter) : nullptr;
    if (found == nullptr) {
        common::LogError("[StateMachineNode] %s Condition can't find param: %s", kind, parameter.c_str());
        return false;
    }
    auto condition = std::make_unique<TransitionCondition>();
    condition->comparison = word;
    condition->transition = this;
    // The handler receives a raw pointer to the condition, which stays valid because the vector
    // moves only the owning pointers. An unknown mode still returns true here.
    condition->handler = CreateConditionHandler(mode, condition.get(), found);
    conditions.push_back(std::move(condition));
    return true;
}

bool MachineTransition::Check(bool exitReached) {
    for (const auto& condition : conditions) {
        // A condition of an unknown mode never holds.
        if (condition->handler == nullptr || !condition->handler->Evaluate()) {
            return false;
        }
    }
    if (exitTime > 0.0f) {
        return exitReached;
    }
    // Without an exit time or conditions nothing would trigger the transition, so it does not
    // hold.
    return !conditions.empty();
}

void MachineTransition::OnExitStep(float oldPhase, float newPhase) {
    if (!IAnimationNode::PhasePassed(oldPhase, newPhase, exitFraction)) {
        return;
    }
    // After Rearm with exit time 2.25, the passes of 0.25 lower the count to 1.25 and 0.25, and
    // the third pass reports the exit. The count then stays, so later passes report again until
    // the next Rearm.
    if (exitLoopsLeft > 1.0f) {
        exitLoopsLeft -= 1.0f;
        return;
    }
    if (StateMachineNode* machine = srcState != nullptr ? srcState->GetMachine() : nullptr) {
        machine->OnExitReached(*this);
    }
}

void MachineTransition::OnConditionChanged() {
    if (StateMachineNode* machine = srcState != nullptr ? srcState->GetMachine() : nullptr) {
        machine->OnConditionChanged(*this);
    }
}

void MachineTransition::Detach() {
    srcState = nullptr;
    dstState = nullptr;
}

}  // namespace zubo::world
