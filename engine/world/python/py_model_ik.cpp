// world.model: a skinned model's bones bent over its animation: the custom solver, two-bone IK, foot
// placement and the chain solve, the simple twist, the look-at and the face morph. A static model
// takes the twist and the face morph's calls and changes nothing.
#include <Python.h>

#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_ik_bone.h"
#include "engine/world/python/py_ik_solver.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/anim/ik_chain.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {
namespace model_ik {
namespace {

using python::bind::kEndOfTable;
using python::bind::RaiseOnMismatch;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;
using python::bind::UnparsedTargetFunction;

// An array, not a pointer to a literal, because it is passed as a template argument, and a string
// literal's address is not allowed there.
constexpr char kInvalidArgument[] = "invalid argument";
using RaiseInvalidArgument = RaiseOnMismatch<&PyExc_ValueError, kInvalidArgument>;

// Sets the exception and returns the nullptr a handler must hand back with it, so callers can
// write both as one return.
PyObject* Raise(PyObject* type, const char* text) {
    PyErr_SetString(type, text);
    return nullptr;
}

PyObject* SetCustomIKSolver(Model& model, PyObject* solver) {
    // The pointer form of dynamic_cast gives nullptr for a model of another kind. This comes
    // first, so such a model raises a TypeError even when the script passes None to remove a
    // solver.
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    if (skinned == nullptr)
        return Raise(PyExc_TypeError, "inverse kinematics can only be applied on skeletal model!");
    // None has to be handled before the type check below, which would otherwise be the one to
    // judge it. Removal reports True; setting a solver reports what the model returns.
    if (solver == Py_None) {
        skinned->SetCustomIKSolver(nullptr);
        Py_RETURN_TRUE;
    }
    if (!IsIKSolverScript(solver))
        return Raise(PyExc_TypeError, "a world.iksolver object is required!");
    return PyBool_FromLong(skinned->SetCustomIKSolver(SolverOfScript(solver)));
}

// The target's check, then the bone's: -1 with the row's error raised.
int32_t IKBone(Model& model, PyObject* bone, PyObject* target) {
    // The target is looked at first, so a call with both arguments wrong reports the vector, not
    // the bone.
    if (!IsScriptVector(target)) {
        PyErr_SetString(PyExc_TypeError, "one math3d.vector is required!");
        return -1;
    }
    const int32_t index = CheckedBoneIndex(model, bone);
    // CheckedBoneIndex can fail with or without an exception of its own. One already set is kept;
    // otherwise this one is added, because a handler returning nullptr with no exception set would
    // surface as a SystemError.
    if (index < 0 && !PyErr_Occurred())
        PyErr_SetString(PyExc_TypeError, "Invalid bone !");
    return index;
}

PyObject* TwoBoneIK(Model& model, PyObject* bone, PyObject* target, float weight) {
    const int32_t index = IKBone(model, bone, target);
    if (index < 0)
        return nullptr;
    // The narrowing cast follows the negative check: an index of -1 would otherwise become bone
    // 65535.
    return PyBool_FromLong(model.TwoBoneIK(static_cast<uint16_t>(index), ScriptVectorValue(target), weight));
}

PyObject* GetTwoBoneIKInfo(Model& model, PyObject* bone, int animation, float time, PyObject* target) {
    const int32_t index = IKBone(model, bone, target);
    if (index < 0)
        return nullptr;
    // Filled by the model call below and read only when that call returns true.
    math3d::TransInfo parent;
    math3d::TransInfo grandparent;
    if (!model.GetTwoBoneIKInfo(static_cast<uint16_t>(index), static_cast<uint16_t>(animation), time,
                                ScriptVectorValue(target), parent, grandparent))
        return Raise(PyExc_RuntimeError, "the bone has no two-bone solution at that time!");
    // "N" hands each new reference over to the tuple; "O" would add another one and leak all six
    // objects. The order is position, rotation and scale of the parent, then the same three of the
    // grandparent.
    return Py_BuildValue("(NNNNNN)", NewScriptVector(parent.position), NewScriptRotation(parent.rotation),
                         NewScriptVector(parent.scale), NewScriptVector(grandparent.position),
                         NewScriptRotation(grandparent.rotation), NewScriptVector(grandparent.scale));
}

// The target and bone go through the same checks as in TwoBoneIK, with the same errors. Both
// angles are handed to the model even when limit is 0.
PyObject* FootPlacement(Model& model, PyObject* bone, PyObject* target, unsigned char limit, float minAngle,
                        float maxAngle) {
    const int32_t index = IKBone(model, bone, target);
    if (index < 0)
        return nullptr;
    return PyBool_FromLong(
        model.FootPlacement(static_cast<uint16_t>(index), ScriptVectorValue(target), limit != 0, minAngle, maxAngle));
}

// The model parameter is unnamed because the solve works on the arguments alone; it is there to
// fit the method table. The defaults for method, iterations and epsilon come from this method's
// row in the table.
PyObject* IKSolve(Model&, PyObject* target, PyObject* chain, int method, int iterations, float epsilon) {
    return SolveIKChain(target, chain, method, iterations, epsilon);
}

// The result is true whatever the model does with the switch, so a script cannot tell from it
// whether the twist took effect.
bool EnableSimpleTwist(Model& model, unsigned char on) {
    model.EnableSimpleTwist(on != 0);
    return true;
}

// The second script argument is accepted and ignored. A name that is not a string leaves the twist
// bone as it was, and the call still reports True instead of raising.
bool SetTwistBone(Model& model, PyObject* name, PyObject*) {
    if (PyString_Check(name))
        model.SetTwistBone(PyString_AsString(name));
    return true;
}

// The optional float is parsed and then dropped. As in SetTwistBone, an argument of the wrong type
// changes nothing and still gives True.
bool SetTwistDirection(Model& model, PyObject* direction, float) {
    if (IsScriptVector(direction))
        model.SetTwistDirection(ScriptVectorValue(direction));
    return true;
}

// Follows SetTwistDirection: the float is unused, and only a script vector reaches the model.
bool SetTwistAngles(Model& model, PyObject* angles, float) {
    if (IsScriptVector(angles))
        model.SetTwistAngles(ScriptVectorValue(angles));
    return true;
}

bool SetTwistHalflife(Model& model, float seconds) {
    model.SetTwistHalflife(seconds);
    return true;
}

PyObject* LookAtCamera(Model& model, PyObject* bone, PyObject* camera, float holdAngle, float maxAngle,
                       unsigned char reset) {
    const int32_t index = CheckedBoneIndex(model, bone);
    // Keeps an exception CheckedBoneIndex has already set and supplies one only when there is
    // none, as IKBone does.
    if (index < 0)
        return PyErr_Occurred() ? nullptr : Raise(PyExc_TypeError, "Invalid bone !");
    // Anything but a script vector, None included, counts as no point and is passed on as nullptr,
    // not raised as an error.
    const bool given = IsScriptVector(camera);
    const Vector3 position = given ? ScriptVectorValue(camera) : Vector3();
    // The pointer refers to a local that ends with this function, so it is good only for the
    // duration of the call.
    model.LookAtCamera(static_cast<uint16_t>(index), given ? &position : nullptr, holdAngle, maxAngle, reset != 0);
    Py_RETURN_NONE;
}

PyObject* SetLookAtResetSpeed(Model& model, PyObject* enable, float blendStart, float blendStep) {
    // PyObject_IsTrue accepts any object and returns 1, 0, or -1 when the object's own truth test
    // raised. In the last case the exception is already set, so nullptr is returned and the model
    // is left alone.
    const int smooth = PyObject_IsTrue(enable);
    if (smooth < 0)
        return nullptr;
    model.SetLookAtResetSpeed(smooth != 0, blendStart, blendStep);
    Py_RETURN_NONE;
}

PyObject* SetLookAtUseDxMath(Model& model, PyObject* enable) {
    // Truth-tested as in SetLookAtResetSpeed, so 1, True or a non-empty list all switch it on.
    const int on = PyObject_IsTrue(enable);
    if (on < 0)
        return nullptr;
    model.SetLookAtUseDxMath(on != 0);
    Py_RETURN_NONE;
}

void ResetLookAtCamera(Model& model) { model.ResetLookAtCamera(); }
void StartFaceMorph(Model& model) { model.StartFaceMorph(); }
void StopFaceMorph(Model& model) { model.StopFaceMorph(); }

// A bone the model lacks does nothing, silently; parts of another type are not given.
void SetFaceMorphBonePrs(Model& model, PyObject* bone, PyObject* position, PyObject* rotation, PyObject* scale) {
    const int32_t index = ResolveBoneIndex(model, bone);
    // Both ends are tested before the cast to uint16_t. Unlike LookAtCamera, which raises for a
    // bad bone, this returns without calling the model.
    if (index < 0 || index >= model.GetBoneCount())
        return;
    // An omitted argument arrives as nullptr, the default in the table, and must be caught before
    // the type check. None is an object, so it is left to the type check.
    const bool hasPosition = position != nullptr && IsScriptVector(position);
    const bool hasRotation = rotation != nullptr && IsScriptRotation(rotation);
    const bool hasScale = scale != nullptr && IsScriptVector(scale);
    const Vector3 p = hasPosition ? ScriptVectorValue(position) : Vector3();
    const Quaternion q = hasRotation ? ScriptRotationValue(rotation) : Quaternion();
    const Vector3 s = hasScale ? ScriptVectorValue(scale) : Vector3();
    // Null pointers keep "not given" apart from a real zero vector. A call with (bone, None, rot)
    // passes nullptr, the rotation's address and nullptr.
    model.SetFaceMorphBonePRS(static_cast<uint16_t>(index), hasPosition ? &p : nullptr, hasRotation ? &q : nullptr,
                              hasScale ? &s : nullptr);
}

PyObject* ApplyFaceMorph(Model& model, PyObject* other, PyObject* subMeshName, PyObject* faceMeshName) {
    if (!PyString_Check(subMeshName) || !PyString_Check(faceMeshName))
        return Raise(PyExc_TypeError, "Invalid filename !");
    if (!IsModelScript(other))
        return Raise(PyExc_TypeError, "a world.model is required!");
    // Nothing is raised here on null: GuardedModel is relied on to have set the exception. The
    // type check above comes first, so it is only given a world.model object.
    Model* source = GuardedModel(other);
    if (source == nullptr)
        return nullptr;
    return PyBool_FromLong(
        model.ApplyFaceMorph(source, PyString_AsString(subMeshName), PyString_AsString(faceMeshName)));
}

// Arguments after "|" are optional, and their defaults follow the handler in the same order:
// "OOff|b" has one, 0 for the reset flag, and "OO|iif" has three. Changing a handler's parameters
// means changing its format and defaults too. The two TargetFunctionRaising rows use the
// ValueError text declared at the top for mismatched arguments.
const PyMethodDef g_methods[] = {
    TargetFunction<"look_at_camera", "OOff|b", ModelOwner, &LookAtCamera, 0>(
        "look_at_camera(bone, camera_world_pos, hold_angle, max_angle, reset_bone=False): the bone turns toward "
        "the point, held at hold_angle, ahead again past max_angle (radians)."),
    TargetFunctionRaising<"set_look_at_reset_speed", "Off", ModelOwner, &SetLookAtResetSpeed, RaiseInvalidArgument>(
        "set_look_at_reset_speed(enable, speed_a, speed_b): the look-at's easing."),
    TargetFunctionRaising<"set_look_at_use_dxmath", "O", ModelOwner, &SetLookAtUseDxMath, RaiseInvalidArgument>(
        "set_look_at_use_dxmath(enable)"),
    UnparsedTargetFunction<"reset_look_at_camera", ModelOwner, &ResetLookAtCamera>("reset_look_at_camera()"),
    UnparsedTargetFunction<"start_face_morph", ModelOwner, &StartFaceMorph>("start_face_morph()"),
    UnparsedTargetFunction<"stop_face_morph", ModelOwner, &StopFaceMorph>("stop_face_morph()"),
    TargetFunction<"set_face_morph_bone_prs", "O|OOO", ModelOwner, &SetFaceMorphBonePrs, nullptr, nullptr, nullptr>(
        "set_face_morph_bone_prs(bone, pos=None, rot=None, scale=None): relative to the parent bone."),
    TargetFunction<"apply_face_morph", "OOO", ModelOwner, &ApplyFaceMorph>(
        "apply_face_morph(model, sub_gim_filename, face_gim_filename) -> bool"),
    TargetFunction<"ik_solve", "OO|iif", ModelOwner, &IKSolve, IKChain::kMethodJacobianTranspose, kIKSolveIterations,
                   Real(kIKSolveEpsilon)>(
        "ik_solve(target, ikbone_chain, method=0, iter_max=20, epsilon=0.0001): solves the chain of world.ikbone "
        "in place, as world.ik_solve does; ()."),
    TargetFunction<"set_custom_ik_solver", "O", ModelOwner, &SetCustomIKSolver>(
        "set_custom_ik_solver(iksolver): a world.iksolver run over the pose, or None to remove it."),
    TargetFunction<"enable_simple_twist", "b", ModelOwner, &EnableSimpleTwist>("enable_simple_twist(enable) -> True"),
    TargetFunction<"set_twist_bone", "O|O", ModelOwner, &SetTwistBone, nullptr>("set_twist_bone(bone_name) -> True"),
    TargetFunction<"set_twist_direction", "O|f", ModelOwner, &SetTwistDirection, Real(0.0f)>(
        "set_twist_direction(direction) -> True"),
    TargetFunction<"set_twist_angles", "O|f", ModelOwner, &SetTwistAngles, Real(0.0f)>(
        "set_twist_angles(angles) -> True"),
    TargetFunction<"set_twist_halflife", "f", ModelOwner, &SetTwistHalflife>("set_twist_halflife(seconds) -> True"),
    TargetFunction<"two_bone_ik", "OOf", ModelOwner, &TwoBoneIK>(
        "two_bone_ik(bone, target_pos, weight) -> bool: pulls the bone toward the world point."),
    TargetFunction<"get_two_bone_ik_info", "OifO", ModelOwner, &GetTwoBoneIKInfo>(
        "get_two_bone_ik_info(bone, anim_idx, time, target_pos) -> (parent position, rotation, scale, grandparent "
        "position, rotation, scale)"),
    TargetFunction<"foot_placement", "OObff", ModelOwner, &FootPlacement>(
        "foot_placement(bone, target_pos, use_constraint, min_angle, max_angle) -> bool"),
    kEndOfTable,
};

}  // namespace
}  // namespace model_ik

// Hands out the address of a static table, so the caller has nothing to free and may keep the
// pointer.
const PyMethodDef* ModelIKMethods() { return model_ik::g_methods; }

}  // namespace zubo::world
