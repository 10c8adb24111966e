#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/python/py_object_plus.h"
#include "engine/world/anim/anim_condition_handlers.h"

namespace zubo::world {

class MachineState;

// A condition of a transition with its handler, bound to one parameter.
struct TransitionCondition : AnimCondition {
    std::unique_ptr<BaseConditionHandler> handler;
};

// A fade from one state of a machine to another, taken when all its conditions hold, or when the
// source state's node passes its exit time and its conditions hold. Its state holds one
// reference; a state that goes clears its source and destination.
class MachineTransition final : public python::PyObjectPlus, public IConditionTransition {
public:
    MachineTransition(MachineState* source, int32_t dstStateId, float duration, float exitTime);

    // kind is "Float", "Int" or "Bool"; false (logged) when the animator has no such parameter.
    bool AddCondition(const char* kind, const std::string& mode, const std::string& parameter, uint32_t word);
    // All conditions in order, stopping at the first false one; then the exit or, without one,
    // whether there was any condition.
    bool Check(bool exitReached);
    void Rearm() { exitLoopsLeft = exitTime; }
    // A step of the source node's phase: counts whole cycles down, then takes the transition.
    void OnExitStep(float oldPhase, float newPhase);
    void OnConditionChanged() override;
    void Detach();

    float duration;
    int32_t dstStateId;
    float exitTime = -1.0f;
    float exitLoopsLeft = -1.0f;
    float exitFraction = 0.0f;
    MachineState* srcState;
    MachineState* dstState = nullptr;
    std::vector<std::unique_ptr<TransitionCondition>> conditions;
};

PyTypeObject* MachineTransitionType();

}  // namespace zubo::world
