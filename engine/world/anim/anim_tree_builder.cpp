/*
 * Turns a tree description into live nodes by walking it depth first. Build picks a builder by the
 * description's type, the builder gets its node from CreateNode and fills it in, and children come
 * from Build again, so a whole tree hangs off one call. What belongs to the connection between a
 * parent and a child, such as bone weights and parameter positions, is put on the child link by
 * ApplyChildInfo after the child is attached. Source nodes built on the loader's worker collect in
 * waitingSources, which PreloadWaitingClips empties once the tree stands.
 */
#include "engine/world/anim/anim_tree_builder.h"

#include <Python.h>

#include <string>

#include "engine/python/python.h"
#include "engine/utils/thread_kind.h"
#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/face_to_world_twist_node.h"
#include "engine/world/anim/i_animation_node.h"
#include "engine/world/anim/layer_node.h"
#include "engine/world/anim/machine_state.h"
#include "engine/world/anim/machine_transition.h"
#include "engine/world/anim/source_node.h"
#include "engine/world/anim/state_machine_node.h"
#include "engine/world/anim/twist_node.h"

namespace zubo::world {
namespace {

// The type of the compared value is read off the text: a mode of True or False makes a Bool and
// ignores the value, "3" makes an Int and "3.0" a Float. The decimal point alone tells the last
// two apart.
void AddCondition(MachineTransition& transition, const ConditionInfo& condition) {
    if (condition.mode == "True" || condition.mode == "False") {
        transition.AddCondition("Bool", condition.mode, condition.event,
                                BaseParameter::BoolWord(condition.mode == "True"));
    } else if (condition.value.find('.') == std::string::npos) {
        transition.AddCondition("Int", condition.mode, condition.event,
                                BaseParameter::IntWord(std::atoi(condition.value.c_str())));
    } else {
        transition.AddCondition("Float", condition.mode, condition.event,
                                BaseParameter::FloatWord(static_cast<float>(std::atof(condition.value.c_str()))));
    }
}

}  // namespace

AnimTreeBuilder::AnimTreeBuilder(Animator& animator, PyObject* parseCallback)
    : animator(animator), parseCallback(parseCallback) {}

IAnimationNode* AnimTreeBuilder::Build(const NodeInfo& info) {
    IAnimationNode* node = BuildKind(info);
    if (node != nullptr) {
        // Bound last, when the node's own settings and whatever lies below it are in place.
        BindParameters(*node, info);
    }
    return node;
}

IAnimationNode* AnimTreeBuilder::BuildKind(const NodeInfo& info) {
    // Tested before the blend case because StateMachineInfo derives from BlendNodeInfo: the other
    // way round, a machine would be built as a plain blend and lose its states.
    if (const auto* machine = dynamic_cast<const StateMachineInfo*>(&info)) {
        return BuildStateMachine(*machine);
    }
    if (const auto* blend = dynamic_cast<const BlendNodeInfo*>(&info)) {
        return BuildBlend(*blend);
    }
    if (const auto* source = dynamic_cast<const SourceNodeInfo*>(&info)) {
        return BuildSource(*source);
    }
    if (const auto* twist = dynamic_cast<const TwistNodeInfo*>(&info)) {
        return BuildTwist(*twist);
    }
    // Descriptions of no special type need nothing beyond the common values.
    return CreateNode(info);
}

IAnimationNode* AnimTreeBuilder::CreateNode(const NodeInfo& info) {
    IAnimationNode* node = animator.CreateNode(info.operation, info.title);
    if (node != nullptr) {
        node->yaw = info.yaw;
        node->timeScale = info.timeScale;
    }
    return node;
}

IAnimationNode* AnimTreeBuilder::BuildBlend(const BlendNodeInfo& info) {
    // The cast fails both when the factory returned null and when it made a node of another class,
    // so one test covers the two.
    auto* node = dynamic_cast<BlendNode*>(CreateNode(info));
    if (node == nullptr) {
        return nullptr;
    }
    if (info.operation == "Blend" || info.operation == "Layer") {
        node->SetBlendType(info.blendType);
    } else if (info.operation == "Select" || info.operation == "SyncSelect") {
        // Both selecting operations use a fixed blend type, and the description's blendType is not
        // read for them. A state machine matches none of these cases and keeps the type its node
        // came with.
        node->SetBlendType("____Select__");
    } else if (info.operation == "Random") {
        node->SetBlendType("Random");
    }
    // SyncSelect implies synchronizing even where the description's sync flag is false.
    if (info.sync || info.operation == "SyncSelect") {
        node->synchronized = true;
    }
    node->SetDeactivateZeroWeightChild(info.deactivateZeroWeightChild);
    node->smoothWeightsDuration = info.smoothWeightsDuration;
    // Children are attached in description order. One that cannot be built or attached is passed
    // over, and its later siblings move up a place.
    for (const std::unique_ptr<NodeInfo>& childInfo : info.children) {
        IAnimationNode* child = Build(*childInfo);
        BlendNodeChildState* link = child != nullptr ? node->AddChild(child) : nullptr;
        if (link != nullptr) {
            ApplyChildInfo(*link, *childInfo);
        }
    }
    return node;
}

IAnimationNode* AnimTreeBuilder::BuildStateMachine(const StateMachineInfo& info) {
    // A machine is a blend node first, so BuildBlend sets the shared values and attaches the plain
    // children before any state is added.
    auto* machine = dynamic_cast<StateMachineNode*>(BuildBlend(info));
    if (machine == nullptr) {
        return nullptr;
    }
    machine->absoluteTransitDuration = info.absoluteTransitDuration == "True";
    // Overrides the value BuildBlend has just copied from the description, so a machine has this
    // on whatever the document says.
    machine->SetDeactivateZeroWeightChild(true);
    for (const StateInfo& stateInfo : info.states) {
        IAnimationNode* node = stateInfo.node != nullptr ? Build(*stateInfo.node) : nullptr;
        MachineState* state =
            node != nullptr ? machine->AddState(stateInfo.id, stateInfo.name, node) : machine->GetAnyState();
        // A refused id leaves the state out with its transitions.
        if (state == nullptr) {
            continue;
        }
        if (!stateInfo.finishSignal.empty()) {
            state->BindFinishSignal(stateInfo.finishSignal);
        }
        // A state's node hangs on a child link like a blend's child, so its weights and positions
        // go there.
        if (node != nullptr && state->childLink != nullptr) {
            ApplyChildInfo(*state->childLink, *stateInfo.node);
        }
        for (const TransitionInfo& transitionInfo : stateInfo.transitions) {
            // A negative duration means the transition names none and takes the machine's: with a
            // machine value of 0.2, -1 becomes 0.2, while an explicit 0 stays 0.
            const float duration =
                transitionInfo.duration < 0.0f ? info.smoothTransitDuration : transitionInfo.duration;
            MachineTransition* transition =
                state->AddTransition(transitionInfo.dstState, duration, transitionInfo.exitTime);
            if (transition == nullptr) {
                continue;
            }
            for (const ConditionInfo& condition : transitionInfo.conditions) {
                AddCondition(*transition, condition);
            }
        }
    }
    // Set after the loop because the start is given as a state id, and the states exist only now.
    machine->SetStartState(info.start);
    return machine;
}

IAnimationNode* AnimTreeBuilder::BuildSource(const SourceNodeInfo& info) {
    auto* node = dynamic_cast<SourceNode*>(CreateNode(info));
    if (node == nullptr) {
        return nullptr;
    }
    node->allowMissingAsset = info.allowMissingAsset;
    if (!info.clipName.empty()) {
        node->SetClip(info.clipName);
    }
    node->GetClock().SetLoop(info.loop);
    node->ignoreEvent = info.ignoreEvent;
    if (info.duration > 0.0f) {
        // Replaces the time scale that CreateNode copied. A length of 3 with a wanted duration of
        // 2 gives 1.5; the default duration of -1 leaves the copied scale alone. The clip has to
        // be set before the length is asked for.
        node->timeScale = node->GetLength() / info.duration;
    }
    // The loader's worker prepares clips once the whole tree is built.
    if (common::GetThreadKind() == common::kThreadKindLoader) {
        // The list holds plain pointers and takes no reference, so the nodes have to stay alive
        // until PreloadWaitingClips has run.
        waitingSources.push_back(node);
    } else {
        node->PreloadClip();
    }
    if (parseCallback != nullptr) {
        for (const std::string& binding : info.eventBindings) {
            PyObject* result = PyObject_CallFunction(parseCallback, const_cast<char*>("(Oss)"), node->GetScriptObject(),
                                                     binding.c_str(), "eventBinding");
            if (result == nullptr) {
                python::Python::Instance().PrintError();
                // Cleared before the next binding, because calling into Python with an error still
                // pending is not allowed. One failing binding therefore does not stop the others.
                PyErr_Clear();
            }
            Py_XDECREF(result);
        }
    }
    return node;
}

IAnimationNode* AnimTreeBuilder::BuildTwist(const TwistNodeInfo& info) {
    auto* node = dynamic_cast<ITwistNode*>(CreateNode(info));
    if (node == nullptr) {
        return nullptr;
    }
    // Empty bone names and an angle method of 0 or less leave what the node was created with; the
    // half-life is copied in every case.
    if (!info.startBone.empty()) {
        node->startBone = info.startBone;
    }
    if (!info.endBone.empty()) {
        node->endBone = info.endBone;
    }
    if (info.setAngleMethod > 0) {
        node->setAngleMethod = info.setAngleMethod;
    }
    node->halflife = info.halfLife;
    if (info.input != nullptr) {
        // An input that cannot be built is left off, and the twist node itself is still returned.
        if (IAnimationNode* input = Build(*info.input)) {
            node->AddChild(input);
        }
    }
    if (const auto* simpleInfo = dynamic_cast<const SimpleTwistNodeInfo*>(&info)) {
        auto* simple = dynamic_cast<SimpleTwistNode*>(node);
        // When the factory's node does not match the description's type, it is returned with the
        // settings made so far.
        if (simple == nullptr) {
            return node;
        }
        simple->SetTwistAngle(simpleInfo->twistAngle);
        if (!simpleInfo->twistAngleParameter.empty()) {
            simple->BindParameter(simpleInfo->twistAngleParameter);
        }
        simple->coordinate = simpleInfo->coordinate;
        simple->isAdditive = simpleInfo->isAdditive;
        simple->twistAxis = simpleInfo->twistAxis;
        // The default of -1 leaves the node's own.
        simple->SetSmoothDuration(simpleInfo->smoothDuration);
    } else if (const auto* faceInfo = dynamic_cast<const FaceToWorldTwistNodeInfo*>(&info)) {
        auto* face = dynamic_cast<FaceToWorldDirTwistNode*>(node);
        if (face == nullptr) {
            return node;
        }
        face->pointingBone = faceInfo->pointingBone;
        if (auto* pos = dynamic_cast<FaceToWorldPosTwistNode*>(face)) {
            // The document's direction is the world point it turns toward.
            pos->position = faceInfo->direction;
        } else {
            face->SetDirectionDegrees(faceInfo->direction);
        }
        face->axis = faceInfo->axis;
        face->maxAngle = faceInfo->maxAngle;
        face->minAngle = faceInfo->minAngle;
        // Only the direction variant describes a base bone, so a position description passes by
        // here.
        if (const auto* dirInfo = dynamic_cast<const FaceToWorldDirTwistNodeInfo*>(faceInfo);
            dirInfo != nullptr && !dirInfo->baseBone.empty()) {
            face->baseBone = dirInfo->baseBone;
        }
    }
    return node;
}

void AnimTreeBuilder::ApplyChildInfo(BlendNodeChildState& link, const NodeInfo& info) {
    // The default of -1 means no mode was given, and only links of a layer node have a place for
    // one.
    if (info.blendingMode >= 0) {
        if (auto* layer = dynamic_cast<LayerNodeChildState*>(&link)) {
            layer->blendingMode = info.blendingMode;
        }
    }
    for (const auto& [bone, weight] : info.subtreeWeights) {
        link.SetBoneTreeWeight(bone, weight);
    }
    // Whatever the description holds, a link leaves here with a target weight of 0.
    link.SetTargetWeight(0.0f);
    for (float position : info.parameterPositions) {
        link.AppendParameterPosition(position);
    }
}

void AnimTreeBuilder::BindParameters(IAnimationNode& node, const NodeInfo& info) {
    for (const std::string& name : info.parameters) {
        // The node is bound by the name the animator's parameter reports, not by the text of the
        // description. A parameter that cannot be had is skipped.
        if (BaseParameter* parameter = animator.FindOrCreateAnonymousParameter(name)) {
            node.BindParameter(parameter->GetName());
        }
    }
}

void AnimTreeBuilder::PreloadWaitingClips() {
    for (SourceNode* node : waitingSources) {
        node->PreloadClip();
    }
    // Emptied so that a second call does not prepare the same nodes again.
    waitingSources.clear();
}

}  // namespace zubo::world
