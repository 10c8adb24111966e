#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// The parsed description of an animation-tree document: plain values read once, from which the
// loader builds node objects for any number of animators. Nothing in it points into a document.
struct NodeInfo {
    virtual ~NodeInfo() = default;

    std::string operation;
    std::string title;
    int32_t blendingMode = -1;
    float yaw = 0.0f;
    float timeScale = 1.0f;
    std::vector<float> parameterPositions;
    std::vector<std::pair<std::string, float>> subtreeWeights;
    std::vector<std::string> parameters;
};

struct BlendNodeInfo : NodeInfo {
    std::string blendType;
    bool sync = false;
    float smoothWeightsDuration = 0.0f;
    bool deactivateZeroWeightChild = true;
    std::vector<std::unique_ptr<NodeInfo>> children;
};

struct SourceNodeInfo : NodeInfo {
    bool allowMissingAsset = false;
    std::string clipName;
    bool loop = false;
    float duration = -1.0f;
    bool ignoreEvent = false;
    std::vector<std::string> eventBindings;
};

// A condition of a transition: the handler name, the parameter and the value's text.
struct ConditionInfo {
    std::string mode;
    std::string event;
    std::string value;
};

struct TransitionInfo {
    int32_t dstState = 0;
    // -1: no exit time.
    float exitTime = -1.0f;
    float duration = -1.0f;
    std::vector<ConditionInfo> conditions;
};

struct StateInfo {
    int32_t id = 0;
    std::string name;
    std::string finishSignal;
    std::vector<TransitionInfo> transitions;
    // Null for the any-state.
    std::unique_ptr<NodeInfo> node;
};

struct StateMachineInfo : BlendNodeInfo {
    std::string absoluteTransitDuration;
    int32_t start = -1;
    float smoothTransitDuration = 0.0f;
    std::vector<StateInfo> states;
};

struct TwistNodeInfo : NodeInfo {
    std::string startBone;
    std::string endBone;
    int32_t setAngleMethod = -1;
    float halfLife = 0.0f;
    std::unique_ptr<NodeInfo> input;
};

struct SimpleTwistNodeInfo : TwistNodeInfo {
    float twistAngle = 0.0f;
    std::string twistAngleParameter;
    int32_t coordinate = 0;
    bool isAdditive = true;
    Vector3 twistAxis{1.0f, 0.0f, 0.0f};
    float smoothDuration = -1.0f;
};

struct FaceToWorldTwistNodeInfo : TwistNodeInfo {
    std::string pointingBone;
    Vector3 direction{0.0f, 0.0f, 0.0f};
    Vector3 axis{0.0f, 0.0f, 0.0f};
    float maxAngle = 0.0f;
    float minAngle = 0.0f;
};

struct FaceToWorldDirTwistNodeInfo : FaceToWorldTwistNodeInfo {
    // Empty: the node's own stays.
    std::string baseBone;
};

struct FaceToWorldPosTwistNodeInfo : FaceToWorldTwistNodeInfo {};

// A declared parameter, in document order.
struct ParameterDeclaration {
    std::string name;
    std::string type;
    std::string defaultText;
};

struct AnimationTreeInfo {
    std::string path;
    std::unique_ptr<NodeInfo> top;
    std::vector<ParameterDeclaration> parameters;
};

}  // namespace zubo::world
