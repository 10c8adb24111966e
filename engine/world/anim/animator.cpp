/*
 * Owns the nodes of one animation tree and drives them each update. CreateNode puts each node in
 * the nodes list, SetAnimationTree makes one of them the root with a reference of its own, and
 * Update runs the root, evaluates it into treePose and refreshes the matrices. Code that runs
 * nodes may call scripts, which can call back into the animator, so it opens a TreeWalk, and the
 * methods that switch the tree check for one and refuse. With no root, or with tree control off,
 * Update falls back to RefreshPose.
 */
#include "engine/world/anim/animator.h"

#include <algorithm>

#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator_callback.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/dummy_node.h"
#include "engine/world/anim/face_to_world_twist_node.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/i_animation_node.h"
#include "engine/world/anim/layer_node.h"
#include "engine/world/anim/select_node.h"
#include "engine/world/anim/source_node.h"
#include "engine/world/anim/state_machine_node.h"
#include "engine/world/anim/twist_node.h"

namespace zubo::world {

Animator::Animator(const FrameTimeControl* frameTime)
    : PyObjectPlus(AnimatorType(), /*deferReady=*/true), SkeletalAnim(frameTime) {
    // The fixed seed starts each animator on the same random sequence.
    random.SetSeed(kRandomSeed);
}

Animator::~Animator() {
    // The nodes go first: their slots and handlers reach the parameters and the pending list.
    pendingCallbacks.clear();
    if (root != nullptr || !nodes.empty()) {
        ScriptLockScope lock;
        // The member is nulled before any reference is dropped, so code run by a dying node finds
        // no root.
        IAnimationNode* held = root;
        root = nullptr;
        ReleaseNodes();
        if (held != nullptr) {
            held->DecRef();
        }
    }
    nodeIndex.clear();
}

void Animator::Release(Animator* animator) {
    if (animator == nullptr) {
        return;
    }
    // A ready object may also be held by scripts, so only this reference is dropped, under the
    // script lock. One that never became ready is deleted directly.
    if (animator->IsReady()) {
        ScriptLockScope lock;
        animator->DecRef();
    } else {
        delete animator;
    }
}

// Follows Python's traverse protocol: the first non-zero result stops the visit and is returned. A
// root that is also in nodes is reported twice, once for each reference held on it.
int Animator::VisitReferences(ReferenceVisitor visit, void* argument) {
    if (const int result = stateLeaveCallable.Visit(visit, argument); result != 0) {
        return result;
    }
    if (const int result = VisitHeld(root, visit, argument); result != 0) {
        return result;
    }
    for (IAnimationNode* node : nodes) {
        if (const int result = VisitHeld(node, visit, argument); result != 0) {
            return result;
        }
    }
    return 0;
}

void Animator::ReleaseNodes() {
    std::vector<IAnimationNode*> released;
    // Swapped out first: a node's end may call back into the animator, which then sees an empty
    // list and cannot disturb this loop.
    released.swap(nodes);
    for (IAnimationNode* node : released) {
        node->DecRef();
    }
}

IAnimationNode* Animator::CreateNode(const std::string& type, const std::string& name) {
    IAnimationNode* node = nullptr;
    if (type == "Source") {
        node = new SourceNode(this);
    } else if (type == "Blend") {
        node = new BlendNode(this);
    } else if (type == "Select" || type == "Random" || type == "SyncSelect") {
        node = new SelectNode(this);
    } else if (type == "Layer") {
        node = new LayerNode(this);
    } else if (type == "StateMachine") {
        node = new StateMachineNode(this);
    } else if (type == "TwistSimple") {
        node = new SimpleTwistNode(this);
    } else if (type == "TwistToDir") {
        node = new FaceToWorldDirTwistNode(this);
    } else if (type == "TwistToPos") {
        node = new FaceToWorldPosTwistNode(this);
    } else if (type == "Dummy") {
        node = new DummyNode(this);
    } else {
        common::LogError("%s", ("[Animator] Invalid node type: " + type + " (AssetPath: " + treePath + ")").c_str());
        return nullptr;
    }
    if (!name.empty()) {
        node->nodeName = name;
        // A later node of the same name takes over the entry, while the earlier one stays in
        // nodes. The index holds plain pointers without references.
        nodeIndex[name] = node;
    }
    node->StartCollection();
    // The list takes over the node's first reference, which ReleaseNodes drops later; the caller
    // gets a pointer it does not own.
    nodes.push_back(node);
    return node;
}

void Animator::SetModelWorldTransform(const Matrix& world) {
    worldRotation = Quaternion::FromRotationMatrix(world.GetRotation());
    worldRotation.Normalize();
    worldPosition = world.GetTranslation();
}

BaseParameter* Animator::GetParameter(const std::string& name) {
    BaseParameter* parameter = parameters.FindParameter(name);
    if (parameter == nullptr) {
        common::LogWarning("%s", ("[Animator] Can't get param: " + name + " (assetPath: " + treePath + ")").c_str());
    }
    return parameter;
}

BaseParameter* Animator::FindOrCreateAnonymousParameter(const std::string& name) {
    return parameters.FindOrCreateAnonymousParameter(name);
}

BaseParameter* Animator::AddParameter(const std::string& type, const std::string& name,
                                      const std::string& defaultText) {
    BaseParameter* made = parameters.CreateParameter(type, name, defaultText);
    if (made == nullptr) {
        common::LogError("%s", ("[Animator] Invalid param: " + name + " <Type: " + type + ", Value: " + defaultText +
                                "> (AssetPath: " + treePath)
                                   .c_str());
    }
    return made;
}

bool Animator::SetAnimationTree(IAnimationNode* node, bool activate) {
    // Checked before cancelling or locking, so a callable that runs inside this thread's walk is
    // turned away at once.
    if (IsWalkedHere()) {
        LogTreeBusy();
        return false;
    }
    // Setting the current root again succeeds without doing anything, so activate has no effect in
    // that case.
    if (node == root) {
        return true;
    }
    // Before the script lock: the worker's tick may take it for the callables of its walk.
    if (host != nullptr) {
        host->CancelPendingTask();
    }
    ScriptLockScope lock;
    // Checked under the lock, since another thread may have begun a switch while this one waited
    // for it.
    if (IsSettingTree()) {
        LogTreeBusy();
        return false;
    }
    const TreeWalk walk(this);
    if (node != nullptr) {
        // Taken before ReleaseNodes: a new root made by CreateNode sits in the same list and could
        // otherwise end along with the old tree.
        node->IncRef();
    }
    if (root != nullptr) {
        root->Deactivate();
        IAnimationNode* old = root;
        root = nullptr;
        ReleaseNodes();
        old->DecRef();
    }
    if (node != nullptr) {
        treeControlled = true;
        if (activate) {
            node->Activate();
        }
        // Made once and kept for later trees. As root is set only after this, a non-null root
        // implies that treePose exists, which Update relies on.
        if (treePose == nullptr) {
            treePose = std::make_unique<AnimationPose>();
        }
    }
    // Set last: while the node's callables run during Activate, root is still null, so a call such
    // as Reset returns false.
    root = node;
    return true;
}

bool Animator::ActivateAnimationTree() {
    if (root == nullptr) {
        return false;
    }
    // The root's callables may call back in; the tree is not switched again under them.
    ScriptLockScope lock;
    if (IsSettingTree()) {
        LogTreeBusy();
        return false;
    }
    treeControlled = true;
    {
        const TreeWalk walk(this);
        root->Activate();
    }
    current.clock.Play();
    return true;
}

bool Animator::DeactivateAnimationTree() {
    if (root == nullptr) {
        return false;
    }
    ScriptLockScope lock;
    if (IsSettingTree()) {
        LogTreeBusy();
        return false;
    }
    // From here on Update takes the RefreshPose path, although the root and its nodes stay in
    // place.
    treeControlled = false;
    const TreeWalk walk(this);
    root->Deactivate();
    return true;
}

Animator::TreeWalk::TreeWalk(Animator* animator) : animator(animator) {
    // Walks nest, and only the one that raises the count from 0 records its thread. If Update
    // opens a walk and a callable opens another, the count goes 1, 2, then back to 1 and 0, and
    // the inner walk leaves the thread id alone.
    if (animator != nullptr && animator->treeWalks.fetch_add(1) == 0) {
        animator->walkingThread.store(std::this_thread::get_id());
    }
}

Animator::TreeWalk::~TreeWalk() {
    if (animator != nullptr && animator->treeWalks.load() == 1) {
        // The id is cleared before the count drops. In the opposite order, another thread could
        // start a walk in between and have its fresh id wiped.
        animator->walkingThread.store(std::thread::id());
    }
    if (animator != nullptr) {
        animator->treeWalks.fetch_sub(1);
    }
}

void Animator::LogTreeBusy() const {
    common::LogError("%s", ("[Animator] The animation tree is being set. (AssetPath: " + treePath).c_str());
}

bool Animator::IsAnimationTreeActive() const { return root != nullptr && root->IsActive(); }

IAnimationNode* Animator::Find(const std::string& name) const {
    const auto found = nodeIndex.find(name);
    if (found == nodeIndex.end()) {
        common::LogWarning("%s", ("[Animator] Can't find Node: " + name).c_str());
        return nullptr;
    }
    return found->second;
}

void Animator::ForgetNode(const IAnimationNode* node) {
    // Matches by pointer, not by name: if two nodes were both named "run", the entry belongs to
    // the later one and must survive the end of the earlier.
    std::erase_if(nodeIndex, [node](const auto& entry) { return entry.second == node; });
}

bool Animator::Reset() {
    if (root == nullptr) {
        return false;
    }
    // The slots' callables may call back in; the tree is not switched under the reset.
    ScriptLockScope lock;
    // Parameters go back first, so the nodes reset against values that are already restored.
    parameters.ResetAll();
    const TreeWalk walk(this);
    root->Reset();
    return true;
}

void Animator::PrintTree() {
    common::LogMessage(IAnimationNode::kDumpLevel, "%s",
                       ">>>>>>>>>>>>>>>>>>>> Animation Tree <<<<<<<<<<<<<<<<<<<<<<<\n");
    if (root != nullptr) {
        root->Dump(0, "");
    }
}

void Animator::DropPendingCallback(const AnimatorCallback* callback) { std::erase(pendingCallbacks, callback); }

void Animator::InvokePendingCallbacks() {
    // A callback may replace or drop others as it runs: take each from the front.
    while (!pendingCallbacks.empty()) {
        AnimatorCallback* next = pendingCallbacks.front();
        // Removed before Invoke, so a callback that drops itself while running finds no entry
        // left. One queued meanwhile is still run by this loop.
        pendingCallbacks.erase(pendingCallbacks.begin());
        next->Invoke();
    }
}

void Animator::Update(bool evaluate) {
    if (root == nullptr || !treeControlled) {
        RefreshPose(evaluate);
        return;
    }
    // The walk runs nodes' callables, on this thread: the tree is not switched under it.
    const TreeWalk walk(this);
    const bool overridden = DropOverridePose();
    // Both stores are emptied before the walk, so afterwards they hold only what this update
    // added.
    eventRecords.clear();
    firedEvents.Clear();
    // Read once: if a callable deactivates the root during its update, the pose is still evaluated
    // for this frame.
    const bool rootActive = root->IsActive();
    if (rootActive) {
        root->Update(1.0f);
    }
    if (evaluate) {
        if (rootActive) {
            root->EvaluatePose(*treePose, nullptr);
            const math3d::TransInfo identity;
            const uint16_t limit = BoneLimit();
            for (uint16_t bone = 0; bone < limit; ++bone) {
                // A weight of exactly 0 marks a bone the tree did not set, and it gets the
                // identity transform instead of stale or zeroed data. With weights 1, 0 and 0.5,
                // only the middle bone is replaced.
                if (treePose->weights[bone] == 0.0f) {
                    treePose->bones[bone] = identity;
                }
            }
            outputPose = treePose.get();
        }
        // Runs for an inactive root too; in that case this method assigns no new output pose.
        RefreshMatrices();
    }
    // The bone locks go with the overrides they came with.
    hasOverrides = hasOverrides || overridden;
    ClearBoneOverrides();
}

}  // namespace zubo::world
