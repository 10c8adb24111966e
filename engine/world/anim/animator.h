#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/math3d/random.h"
#include "engine/python/py_object_plus.h"
#include "engine/world/anim/anim_script_ref.h"
#include "engine/world/anim/animator_parameter_table.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

class AnimatorCallback;
class BaseParameter;
class IAnimModelHost;
class IAnimationNode;
struct AnimationPose;

// The player of one animation tree on one skinned model, and the script type "Animator". It is
// the model's clip player too: while a tree is set and controlled, its update runs the tree in
// place of the player's own blending. It makes and owns the tree's nodes (one reference each)
// and the parameters. Its script part is readied when scripts first see it; the creator holds
// one reference. Script methods on the main thread; the update on the thread that ticks the
// model, which touches no script reference count.
// The script part comes first: the cycle collector's record lies in front of it.
class Animator final : public python::PyObjectPlus, public SkeletalAnim {
public:
    static constexpr uint32_t kRandomSeed = 74568;

    explicit Animator(const FrameTimeControl* frameTime = nullptr);
    ~Animator() override;

    // Ends an animator made with new: its last reference when scripts have seen it.
    static void Release(Animator* animator);

    void Update(bool evaluate) override;

    // Null (logged) for an unknown type.
    IAnimationNode* CreateNode(const std::string& type, const std::string& name);
    // Null, with a warning, when there is none of that name.
    BaseParameter* GetParameter(const std::string& name);
    BaseParameter* FindOrCreateAnonymousParameter(const std::string& name);
    // Null, logged, for an invalid type or default.
    BaseParameter* AddParameter(const std::string& type, const std::string& name, const std::string& defaultText);
    AnimatorParameterTable& GetParameters() { return parameters; }

    // False, logged, when called again from a node's callable while a tree is being set or walked on
    // this thread: the outer replacement would otherwise release the tree set inside it, or the node
    // whose callable runs. From another thread, the model's pending tick is waited for first: the tree
    // is not switched under the worker that walks it.
    bool SetAnimationTree(IAnimationNode* node, bool activate);
    // False without a tree, and (logged, nothing changed) when called from a node's callable
    // while the tree is being set, activated, deactivated, reset or ticked.
    bool ActivateAnimationTree();
    bool DeactivateAnimationTree();
    bool IsSettingTree() const { return treeWalks.load() > 0; }
    // The model whose pending tick a tree change waits for; null once the model is gone.
    void SetModelHost(IAnimModelHost* value) { host = value; }

    // Marks the tree as walked while it lives, for the walks that run nodes' callables: the tree is
    // not switched under them. Nests on the thread that walks (the tick may walk on a worker, the
    // script methods on the main thread, never both at once). A null animator marks nothing.
    class TreeWalk {
    public:
        explicit TreeWalk(Animator* animator);
        ~TreeWalk();
        TreeWalk(const TreeWalk&) = delete;
        TreeWalk& operator=(const TreeWalk&) = delete;

    private:
        Animator* animator;
    };
    bool HasAnimationTree() const { return root != nullptr; }
    bool IsAnimationTreeActive() const;
    IAnimationNode* GetRoot() const { return root; }
    const std::vector<IAnimationNode*>& GetNodes() const { return nodes; }
    // Null, with a warning, for an unknown name.
    IAnimationNode* Find(const std::string& name) const;
    // The node goes: its index entries are dropped.
    void ForgetNode(const IAnimationNode* node);
    // Resets every parameter and the tree; false without a tree. The tree is not switched from a
    // node's callable while it resets.
    bool Reset();
    void PrintTree();

    void SetStateLeaveCallable(PyObject* callable) { stateLeaveCallable.Reset(callable); }
    void InvokeStateLeave(const std::string& name) const { stateLeaveCallable.CallWithText(name.c_str()); }
    // Takes a callback off the pending list, wherever it is queued.
    void DropPendingCallback(const AnimatorCallback* callback);
    // Runs the pending callbacks in order and empties the list. Main thread.
    void InvokePendingCallbacks();

    const AnimationPose* GetTreePose() const { return treePose.get(); }
    // The model's world rotation and position, which face-to-world twists turn against; the
    // component hands them over before each tick.
    void SetModelWorldTransform(const Matrix& world);

    std::string treePath;
    bool treeControlled = false;
    std::string fileName;
    math3d::Random random;
    Quaternion worldRotation;
    Vector3 worldPosition;
    std::vector<AnimatorCallback*> pendingCallbacks;

protected:
    // The state-leave callable, the root and the nodes.
    int VisitReferences(ReferenceVisitor visit, void* argument) override;
    void ClearReferences() override { stateLeaveCallable.Reset(nullptr); }

private:
    void ReleaseNodes();
    void LogTreeBusy() const;

    // The walk is this thread's.
    bool IsWalkedHere() const { return treeWalks.load() > 0 && walkingThread.load() == std::this_thread::get_id(); }

    IAnimationNode* root = nullptr;
    IAnimModelHost* host = nullptr;
    std::atomic<int> treeWalks{0};
    std::atomic<std::thread::id> walkingThread{};
    std::unique_ptr<AnimationPose> treePose;
    ScriptCallable stateLeaveCallable;
    AnimatorParameterTable parameters;
    std::map<std::string, IAnimationNode*> nodeIndex;
    std::vector<IAnimationNode*> nodes;
};

PyTypeObject* AnimatorType();

}  // namespace zubo::world
