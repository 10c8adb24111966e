#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/python/py_object_plus.h"
#include "engine/world/anim/bones_anim_data.h"

namespace zubo::world {

class BlendNode;
class IAnimationNode;

// One child slot of a blend node: the child (one counted reference), its target and current
// weight, the weight's speed, a per-bone mask and the slot's place in parameter space. The
// parent clears its link when it goes; the slot clears the child's when it goes.
class BlendNodeChildState : public python::PyObjectPlus {
public:
    // The weight speed that reaches any target within one update.
    static constexpr float kImmediateSpeed = 100000.0f;

    BlendNodeChildState(BlendNode* parent, IAnimationNode* child, PyTypeObject* type = nullptr);
    ~BlendNodeChildState() override;

    // False, logged and nothing changed, for a negative weight.
    bool SetTargetWeight(float weight);
    // The current weight jumps to the target; the child follows it into or out of activity.
    void Reset();
    // False, logged, for a bone name the skeleton lacks or a weight outside [0, 1].
    bool SetBoneWeight(const std::string& bone, float weight);
    bool SetBoneTreeWeight(const std::string& bone, float weight);
    void SetAsSyncMaster();
    void AppendParameterPosition(float value) { positions.push_back(value); }

    BlendNode* parent;
    IAnimationNode* childNode;
    std::array<float, kMaxAnimBones> boneWeights;
    float targetWeight = 0.0f;
    float currentWeight = 0.0f;
    float weightSpeed = 0.0f;
    std::vector<float> positions;

protected:
    int VisitReferences(ReferenceVisitor visit, void* argument) override {
        return VisitHeld(childNode, visit, argument);
    }

private:
    // The bone of that name, -1 (logged) when none or the weight is out of range.
    int16_t CheckedBone(const std::string& bone, float weight) const;
};

PyTypeObject* BlendNodeChildStateType();

}  // namespace zubo::world
