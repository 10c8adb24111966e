#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/python/py_object_plus.h"
#include "engine/utils/watcher_object.h"
#include "engine/world/anim/anim_script_ref.h"

namespace zubo::world {

class Animator;
class BlendNodeChildState;
class ExitTimeCallback;
class MachineTransition;
struct AnimationPose;

// A node of an animation tree: leaf nodes play clips, inner nodes mix their children. Every node
// is at once a script object; the animator's node list, the parent's child slot and scripts each
// hold a reference. It reaches its animator through a weak reference and does nothing of the
// animator's once that is gone. Updated by the thread that updates its animator; script calls
// on the main thread.
class IAnimationNode : public python::PyObjectPlus, public WatcherObject {
public:
    // Rotations below this on every axis leave the pose as it is.
    static constexpr double kRotationThreshold = 1e-5;
    // The level of the tree print.
    static constexpr int32_t kDumpLevel = 0x10011;

    struct Timing {
        float duration = 0.0f;  // seconds at time scale 1
        float phase = 0.0f;     // 0..1 in the current cycle
    };

    IAnimationNode(Animator* owner, PyTypeObject* type);
    ~IAnimationNode() override;

    virtual void Reset();
    virtual void Initialize() {}
    virtual void Update(float timeFactor) = 0;
    // phaseOverride, when given, is the phase to evaluate at.
    virtual void EvaluatePose(AnimationPose& pose, const float* phaseOverride) = 0;
    virtual void ApplyNodeRotation(AnimationPose& pose);
    virtual void Dump(int32_t depth, const std::string& suffix);
    virtual std::string GetTypeName() const = 0;
    virtual void SetPhase(float phase) = 0;
    virtual void Activate();
    virtual void Deactivate();
    virtual const Timing& GetTiming() = 0;
    virtual void BindParameter(const std::string& name) {}

    Animator* GetAnimator() const;
    const ScriptWeakRef& GetAnimatorRef() const { return animator; }
    bool IsActive() const { return active != 0; }

    // False, with the callback gone, for a callable that is not callable.
    bool SetExitTimeCallback(float exitTime, PyObject* callable);
    // None clears; false, the old one kept, for anything else that is not callable.
    bool SetOnActivateCallback(PyObject* callable);
    bool SetOnDeactivateCallback(PyObject* callable);
    // Queues the exit-time callback when the step from oldPhase to newPhase passed its time, and
    // reports the step to the state machine's exit transition.
    void CheckPhaseCrossing(float oldPhase, float newPhase);
    // The exit transition counts its cycles again; the kinds that play call it on activation.
    void RearmExitTransition();
    // Whether a step passed a phase: with a wrap, anything after the old or up to the new.
    static bool PhasePassed(float oldPhase, float newPhase, float mark);

    std::string nodeName;
    uint8_t active = 0;
    float timeScale = 1.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
    Timing timing;
    std::unique_ptr<ExitTimeCallback> exitTimeCallback;
    // Set by the state machine whose state this node plays; the machine's state holds it.
    MachineTransition* exitTransition = nullptr;
    // The slot that holds this node in its blend; its bone mask weighs the node's pose.
    BlendNodeChildState* parentLink = nullptr;
    ScriptCallable onActivate;
    ScriptCallable onDeactivate;
    std::string rotateBoneName;
    float rotateBoneRad = 0.0f;

protected:
    // The callables, which may refer back to the node or its animator.
    int VisitReferences(ReferenceVisitor visit, void* argument) override;
    void ClearReferences() override;

    ScriptWeakRef animator;
};

// The script type every node kind derives from.
PyTypeObject* AnimationNodeType();
// The script method BindParameter(name) of the kinds that bind parameters.
PyObject* NodeBindParameterMethod(PyObject* self, PyObject* args);

}  // namespace zubo::world
