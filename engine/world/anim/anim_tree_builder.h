#pragma once

#include <vector>

#include "engine/world/anim/anim_tree_info.h"

typedef struct _object PyObject;

namespace zubo::world {

class Animator;
class BlendNodeChildState;
class IAnimationNode;
class SourceNode;

// Makes the node objects of one animator from a tree description, through the animator's node
// factory. A description whose node cannot be made is left out with what lies below it. Runs
// under the interpreter lock (nodes are script objects), on the main thread or on the
// asynchronous loader's worker, where source nodes wait to prepare their clips until
// PreloadWaitingClips.
class AnimTreeBuilder {
public:
    // parseCallback (null: none) is called with (node, text, "eventBinding") for each event
    // binding of a source node; what it raises is printed and cleared.
    AnimTreeBuilder(Animator& animator, PyObject* parseCallback);

    // Null when the description makes no node.
    IAnimationNode* Build(const NodeInfo& info);
    // Prepares the clips of the source nodes built on the loader's worker, in creation order.
    void PreloadWaitingClips();

private:
    IAnimationNode* BuildKind(const NodeInfo& info);
    IAnimationNode* BuildBlend(const BlendNodeInfo& info);
    IAnimationNode* BuildStateMachine(const StateMachineInfo& info);
    IAnimationNode* BuildSource(const SourceNodeInfo& info);
    IAnimationNode* BuildTwist(const TwistNodeInfo& info);
    // The node of that kind and title, with the common values set.
    IAnimationNode* CreateNode(const NodeInfo& info);
    static void ApplyChildInfo(BlendNodeChildState& link, const NodeInfo& info);
    void BindParameters(IAnimationNode& node, const NodeInfo& info);

    Animator& animator;
    PyObject* parseCallback;
    std::vector<SourceNode*> waitingSources;
};

}  // namespace zubo::world
