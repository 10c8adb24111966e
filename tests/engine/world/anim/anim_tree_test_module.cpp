// "_anim_tree_test": the animation tree's script types and its loader as the world module will hand them out,
// and what the script tests need of the engine side: an animator over a small skeleton, its
// update at a chosen frame time, its queued callbacks and its pose.
#include <Python.h>

#include <string>
#include <vector>

#include "engine/python/type_object_init.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animation_tree_loader.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/dummy_node.h"
#include "engine/world/anim/face_to_world_twist_node.h"
#include "engine/world/anim/layer_node.h"
#include "engine/world/anim/machine_state.h"
#include "engine/world/anim/machine_transition.h"
#include "engine/world/anim/select_node.h"
#include "engine/world/anim/source_node.h"
#include "engine/world/anim/state_machine_node.h"
#include "engine/world/anim/twist_node.h"

namespace zubo::world {
namespace {

// One clock shared by all animators made here. Each keeps a pointer to it, so it has static
// lifetime, and a frame time set for one update stays in force for the others.
FrameTimeControl g_frameTime;

// Gives null when the script object wraps some other engine type, so callers must test the result
// before using it.
Animator* AnimatorArgument(PyObject* object) {
    return dynamic_cast<Animator*>(python::PyObjectPlus::FromScript(object));
}

// An animator over root, spine, arm and hand; the caller holds its one reference.
PyObject* NewAnimator(PyObject*, PyObject*) {
    auto* animator = new Animator(&g_frameTime);
    // The parents, names and hashes run in parallel by bone index, and the count of 4 passed below
    // must match their length. Parent 255 marks the root.
    std::vector<uint8_t> parents{255, 0, 1, 2};
    std::vector<std::string> names{"root", "spine", "arm", "hand"};
    std::vector<uint32_t> hashes;
    for (const auto& name : names) {
        hashes.push_back(common::HashString(name.c_str()));
    }
    animator->SetSkeleton(parents.data(), names, hashes, std::vector<math3d::TransInfo>(names.size()), 4, "");
    // No Py_INCREF here: the reference from creation passes to the script, so the animator lives
    // as long as the script holds it. The shared loader further down is handled the other way.
    return animator->GetScriptObject();
}

// Takes the animator, the frame time in milliseconds and an optional evaluate flag that defaults
// to 1. The flag is an int because the "i" format writes a whole int through the pointer.
PyObject* Update(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    float ms = 0.0f;
    int evaluate = 1;
    if (!PyArg_ParseTuple(args, "Of|i", &object, &ms, &evaluate)) {
        return nullptr;
    }
    Animator* animator = AnimatorArgument(object);
    if (animator == nullptr) {
        PyErr_SetString(PyExc_TypeError, "not an animator");
        return nullptr;
    }
    // Must come before the update, since the animator reads its frame time from this clock.
    g_frameTime.SetFixedFrameTime(ms);
    animator->Update(evaluate != 0);
    Py_RETURN_NONE;
}

PyObject* PendingCount(PyObject*, PyObject* object) {
    Animator* animator = AnimatorArgument(object);
    return animator != nullptr ? PyInt_FromSize_t(animator->pendingCallbacks.size()) : nullptr;
}

// Kept apart from update, so a script can look at pending_count before the queued callbacks run.
PyObject* LateUpdate(PyObject*, PyObject* object) {
    if (Animator* animator = AnimatorArgument(object)) {
        animator->InvokePendingCallbacks();
        Py_RETURN_NONE;
    }
    return nullptr;
}

// The tree pose's per-bone weights of the skeleton's bones.
PyObject* PoseWeights(PyObject*, PyObject* object) {
    Animator* animator = AnimatorArgument(object);
    if (animator == nullptr || animator->GetTreePose() == nullptr) {
        // Before a tree has produced a pose there is nothing to list, and the script gets None
        // instead of an empty tuple.
        Py_RETURN_NONE;
    }
    PyObject* weights = PyTuple_New(animator->BoneLimit());
    for (uint16_t bone = 0; bone < animator->BoneLimit(); ++bone) {
        // PyTuple_SET_ITEM takes over the reference to the new float, so nothing is released here.
        // The loop must fill every slot, as a new tuple starts with null entries.
        PyTuple_SET_ITEM(weights, bone, PyFloat_FromDouble(animator->GetTreePose()->weights[bone]));
    }
    return weights;
}

PyObject* GetAnimationTreeLoader(PyObject*, PyObject*) {
    PyObject* loader = AnimationTreeLoader::Instance().GetScriptObject();
    // The loader is a single shared instance. Without this extra reference, the caller's release
    // would use up one that the instance relies on.
    Py_INCREF(loader);
    return loader;
}

// The flag of an entry decides what its function receives: METH_O passes the argument itself,
// METH_VARARGS a tuple to parse. The interpreter keeps pointers into this table, so it must
// outlive the module, and the null row ends it.
PyMethodDef g_functions[] = {
    {"get_animation_tree_loader", GetAnimationTreeLoader, METH_NOARGS, nullptr},
    {"new_animator", NewAnimator, METH_NOARGS, nullptr},
    {"update", Update, METH_VARARGS, nullptr},
    {"pending_count", PendingCount, METH_O, nullptr},
    {"late_update", LateUpdate, METH_O, nullptr},
    {"pose_weights", PoseWeights, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

extern "C" void init_anim_tree_test() {
    // Py_InitModule returns a borrowed reference, so the module is not released at the end.
    PyObject* module = Py_InitModule("_anim_tree_test", g_functions);
    const std::pair<const char*, PyTypeObject*> types[] = {
        {"Animator", AnimatorType()},
        {"AnimationTreeLoader", AnimationTreeLoaderType()},
        {"IAnimationNode", AnimationNodeType()},
        {"SourceNode", SourceNodeType()},
        {"BlendNode", BlendNodeType()},
        {"SelectNode", SelectNodeType()},
        {"DummyNode", DummyNodeType()},
        {"StateMachineNode", StateMachineNodeType()},
        {"LayerNode", LayerNodeType()},
        {"ITwistNode", TwistNodeType()},
        {"SimpleTwistNode", SimpleTwistNodeType()},
        {"FaceToWorldDirTwistNode", FaceToWorldDirTwistNodeType()},
        {"FaceToWorldPosTwistNode", FaceToWorldPosTwistNodeType()},
        {"LayerNodeChildState", LayerNodeChildStateType()},
        {"MachineState", MachineStateType()},
        {"MachineTransition", MachineTransitionType()},
        {"BlendNodeChildState", BlendNodeChildStateType()},
        {"BaseParameter", BaseParameterType()},
        {"IntParameter", IntParameterType()},
        {"FloatParameter", FloatParameterType()},
        {"BoolParameter", BoolParameterType()},
        {"TriggerParameter", TriggerParameterType()},
    };
    for (const auto& [name, type] : types) {
        python::AddTypeToModule(module, name, type);
    }
}

// Runs during static initialization because a built-in module has to be registered before
// Py_Initialize. The variable exists for that side effect alone; the init function itself runs at
// the first import. The cast is there because the Python 2 call takes a non-const name.
[[maybe_unused]] const bool g_appended =
    PyImport_AppendInittab(const_cast<char*>("_anim_tree_test"), init_anim_tree_test) == 0;

}  // namespace
}  // namespace zubo::world
