#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/python/py_object_plus.h"
#include "engine/world/anim/anim_script_ref.h"
#include "engine/world/anim/animator_callback.h"

namespace zubo::world {

class BlendNodeChildState;
class IAnimationNode;
class MachineTransition;
class StateMachineNode;

// One state of a state machine: the machine's child slot that carries its node, its outgoing
// transitions (one reference each) and the signal its leaving sends. The any-state has no node.
// The machine holds one reference and clears the slot when it goes.
class MachineState final : public python::PyObjectPlus {
public:
    MachineState(StateMachineNode* machine, int32_t id, std::string name, BlendNodeChildState* childLink);
    ~MachineState() override;

    StateMachineNode* GetMachine() const;
    IAnimationNode* Node() const;
    MachineTransition* AddTransition(int32_t dst, float duration, float exitTime);
    // False (logged) for a bone the skeleton lacks, a weight out of range or the any-state.
    bool SetBoneTreeWeight(const std::string& bone, float weight);
    void BindFinishSignal(const std::string& signal);
    // Clears the slot and every transition's ends; the machine goes.
    void Detach();

    int32_t id;
    std::vector<MachineTransition*> transitions;
    BlendNodeChildState* childLink;
    std::string name;
    std::unique_ptr<StateLeaveCallback> leaveCallback;

private:
    ScriptWeakRef machine;
};

PyTypeObject* MachineStateType();

}  // namespace zubo::world
