// world.model: the collision and physics switches, collision objects bound to the model, its ragdoll
// and the physical bones of a skinned model. The ragdoll rows do nothing for a model without one, and
// numbers that are not finite change nothing: each row then answers as it always does.
#include <Python.h>

#include <cmath>
#include <cstring>

#include "engine/collision/interface/i_col_object.h"
#include "engine/collision/interface/i_collision_python.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/utils/log_front.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/space/i_ragdoll.h"
#include "engine/world/space/i_scene_content_host.h"

namespace zubo::world {
namespace model_physics {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

// PhysicalBone compares this with the script's string by strcmp, so case and spelling must match
// exactly.
constexpr const char* kAllBonesName = "all_bones";

// The base test for one number; it refuses NaN and both infinities. The vector overload below
// applies it to x, y and z.
bool Finite(float value) { return std::isfinite(value); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// Folds Finite over a mix of floats and vectors and stops at the first bad one. Both Finite
// overloads have to be declared above this template: a plain float brings no namespace of its own
// into the lookup when the template is instantiated.
template <typename... Values>
bool AllFinite(const Values&... values) {
    return (Finite(values) && ...);
}

// Switches.

bool IsCollisionActive(Model& model) { return model.IsCollisionActive(); }

// Collision stays as it is while the physics drives the model.
bool SetCollisionActive(Model& model, PyObject* value) {
    // Compares with the True object itself, so a truthy value such as 1 counts as off and raises
    // nothing.
    const bool on = value == Py_True;
    // The refusal covers switching on. A request to switch off goes on to ActiveCollision even
    // while the physics is enabled.
    if (on && model.IsPhysicsEnabled()) {
        common::LogError("Can't not active collision which has physics enable! %s", model.GetFilename().c_str());
        // The refusal is logged and not raised, so the setter reports success and the script's
        // assignment goes through without an exception.
        return true;
    }
    model.ActiveCollision(on);
    return true;
}

bool IsPhysicsEnabled(Model& model) { return model.IsPhysicsEnabled(); }

bool SetPhysicsEnabled(Model& model, PyObject* value) {
    bool on = false;
    // StrictSwitch fills `on` and decides whether the value is acceptable. When it says no, the
    // setter fails before the model is touched.
    if (!StrictSwitch(value, "model.enable_physcis = True/False !", on))
        return false;
    model.SetPhysicsEnable(on);
    return true;
}

bool HasPhysics(Model& model) { return model.HasPhysics(); }

// The same identity test as for active_collision: passing 1 switches the cloth simulation off.
void EnableClothSimulation(Model& model, PyObject* enable) { model.EnableClothSimulation(enable == Py_True); }

// Collision objects: found through the collision module's script bridge, none without the module.

ICollisionBody* CollisionBody(PyObject* object) {
    auto* bridge = GetEngineInterface<collision::ICollisionPython>(EngineInterface::kCollisionPython);
    collision::IColObject* found = bridge != nullptr ? bridge->UnwrapColObject(object) : nullptr;
    // A dynamic_cast of null gives null, so a missing bridge, an object the bridge does not unwrap
    // and an object that is no ICollisionBody all end in the one TypeError below.
    auto* body = dynamic_cast<ICollisionBody*>(found);
    if (body == nullptr)
        PyErr_SetString(PyExc_TypeError, "a collision object is required!");
    return body;
}

// A null return carries the TypeError raised by CollisionBody. Otherwise the script gets the
// model's own answer as a bool, so a refused binding shows as False and not as an exception.
PyObject* BindColObj(Model& model, PyObject* object, const char* bone) {
    ICollisionBody* body = CollisionBody(object);
    return body != nullptr ? PyBool_FromLong(model.BindColObj(body, bone)) : nullptr;
}

PyObject* UnbindColObj(Model& model, PyObject* object) {
    ICollisionBody* body = CollisionBody(object);
    return body != nullptr ? PyBool_FromLong(model.UnbindColObj(body)) : nullptr;
}

// The ragdoll.

// A math3d.vector; null with the error raised.
bool VectorArgument(PyObject* object, const char* error, Vector3& out) {
    // The type is checked before ScriptVectorValue reads the object. On failure `out` keeps its
    // old value, and the callers return at once.
    if (!IsScriptVector(object)) {
        PyErr_SetString(PyExc_TypeError, error);
        return false;
    }
    out = ScriptVectorValue(object);
    return true;
}

// The member function is a template argument, so one body serves both apply_linear_velocity and
// apply_impulse, and each instance is a plain function whose address can go in the table.
template <void (IRagdoll::*Push)(const Vector3&)>
PyObject* PushRagdoll(Model& model, PyObject* vector) {
    Vector3 value;
    // The argument is checked before the ragdoll is looked up, so a wrong type raises even on a
    // model that has no ragdoll.
    if (!VectorArgument(vector, "need math3d.vector3", value))
        return nullptr;
    IRagdoll* ragdoll = model.GetRagdoll();
    // One bad component drops the whole vector: (1, inf, 0) pushes nothing, and the script still
    // gets True.
    if (ragdoll != nullptr && Finite(value))
        (ragdoll->*Push)(value);
    Py_RETURN_TRUE;
}

PyObject* Explode(Model& model, PyObject* centre, float radius, float impulse) {
    Vector3 at;
    if (!VectorArgument(centre, "invalid parameter for explode center!", at))
        return nullptr;
    IRagdoll* ragdoll = model.GetRagdoll();
    // This covers five numbers: the three of the centre, the radius and the impulse. If one of
    // them is NaN or infinite, the ragdoll is not told to explode.
    if (ragdoll != nullptr && AllFinite(at, radius, impulse))
        ragdoll->Explode(at, radius, impulse);
    Py_RETURN_TRUE;
}

PyObject* GetCenterOfMass(Model& model) {
    IRagdoll* ragdoll = model.GetRagdoll();
    // None tells the script that there is no ragdoll, which a zero vector could not do because the
    // origin is a valid centre of mass.
    if (ragdoll == nullptr)
        Py_RETURN_NONE;
    // Filled in by reference below; the zeros give it a defined value before the call.
    Vector3 centre(0.0f, 0.0f, 0.0f);
    ragdoll->GetCenterOfMass(centre);
    return NewScriptVector(centre);
}

bool SetGravityScale(Model& model, float scale) {
    // The null test comes first, so the ragdoll is used only when it exists. The pointer's scope
    // ends with the if statement.
    if (IRagdoll* ragdoll = model.GetRagdoll(); ragdoll != nullptr && Finite(scale))
        ragdoll->SetGravityScale(scale);
    return true;
}

bool SetDamping(Model& model, float linear, float angular) {
    // The two values go together: with (0.1, NaN) the linear damping is not changed either.
    if (IRagdoll* ragdoll = model.GetRagdoll(); ragdoll != nullptr && AllFinite(linear, angular))
        ragdoll->SetDamping(linear, angular);
    return true;
}

// The ragdoll's operation on the row's arguments, when there is a ragdoll; True either way.
template <auto Operation, typename... Arguments>
bool OnRagdoll(Model& model, Arguments... arguments) {
    // Operation is an `auto` parameter, so member functions of different signatures fit. The rows
    // spell out the argument types, as in OnRagdoll<&IRagdoll::Record, float>, because they take
    // the function's address and there is no call to deduce them from. Whatever Operation returns
    // is dropped.
    if (IRagdoll* ragdoll = model.GetRagdoll())
        (ragdoll->*Operation)(arguments...);
    return true;
}

// Physical bones: a bone by name or index; "all_bones" is every chain where a row takes it. -1 for a
// bone the model lacks, which the row then passes over.

int32_t PhysicalBone(Model& model, PyObject* argument, bool allBones) {
    // The string check must come before PyString_AsString, and allBones before both. Where
    // allBones is true, this name wins over a bone that happens to be called the same. The callers
    // test for a result of at least 0 and then cast to uint16_t, so kAllPhysicalBones has to
    // survive both.
    if (allBones && PyString_Check(argument) && std::strcmp(PyString_AsString(argument), kAllBonesName) == 0)
        return Model::kAllPhysicalBones;
    const int32_t bone = ResolveBoneIndex(model, argument);
    // The resolved index is held against the bone count before anyone narrows it to 16 bits. With
    // 40 bones, 39 passes, while 40 and negative numbers become -1.
    return bone >= 0 && bone < model.GetBoneCount() ? bone : -1;
}

// The last float is the row's optional `value`. It is accepted so that calls passing it still
// parse, but it has no name and no effect here.
void EnablePhysicalBone(Model& model, PyObject* bone, unsigned char enabled, int mode, float) {
    // A result of -1 skips the call without raising, so a script can name a bone that this model
    // does not have.
    if (const int32_t found = PhysicalBone(model, bone, true); found >= 0)
        model.EnablePhysicalBone(static_cast<uint16_t>(found), enabled != 0, mode);
}

void BuildPhysicalBone(Model& model, PyObject* bone) {
    if (const int32_t found = PhysicalBone(model, bone, true); found >= 0)
        model.BuildPhysicalBone(static_cast<uint16_t>(found));
}

void UpdateCutBones(Model& model) { model.UpdateCutBones(); }

void SetPhysicalBoneParam(Model& model, PyObject* bone, float damping, float elasticity, float stiffness, float inertia,
                          float offset) {
    // With false, "all_bones" gets no special meaning and is looked up like another bone name, so
    // the parameters go to one chain at a time.
    const int32_t found = PhysicalBone(model, bone, false);
    // The five parameters are applied together or not at all; one NaN leaves the chain's current
    // settings as they are.
    if (found >= 0 && AllFinite(damping, elasticity, stiffness, inertia, offset))
        model.SetPhysicalBoneParam(static_cast<uint16_t>(found), damping, elasticity, stiffness, inertia, offset);
}

void SetPhysicalBoneForce(Model& model, PyObject* bone, PyObject* gravity, PyObject* force) {
    const int32_t found = PhysicalBone(model, bone, false);
    // Unlike the ragdoll rows, a wrong argument type is passed over here without a TypeError. Both
    // objects are checked before either is read as a vector.
    if (found < 0 || !IsScriptVector(gravity) || !IsScriptVector(force))
        return;
    const Vector3 pull = ScriptVectorValue(gravity);
    const Vector3 push = ScriptVectorValue(force);
    if (AllFinite(pull, push))
        model.SetPhysicalBoneForce(static_cast<uint16_t>(found), pull, push);
}

void AddPhysicalBoneKeyframe(Model& model, PyObject* bone, PyObject* parameter, float time, float value) {
    const int32_t found = PhysicalBone(model, bone, true);
    // The string check guards PyString_AsString. The pointer it gives belongs to the script's
    // string object, so it is good for the length of this call while the arguments are held.
    if (found >= 0 && PyString_Check(parameter) && AllFinite(time, value))
        model.AddPhysicalBoneKeyframe(static_cast<uint16_t>(found), PyString_AsString(parameter), time, value);
}

// An offset that is not a vector stands at the other bone's origin.
void AddPhysicalBoneCollider(Model& model, PyObject* bone, PyObject* otherBone, PyObject* offset, float radius,
                             float height, int axis, int mode) {
    // The chain may be "all_bones", but the bone that carries the collider may not, because the
    // collider needs one definite bone to sit on.
    const int32_t found = PhysicalBone(model, bone, true);
    const int32_t other = PhysicalBone(model, otherBone, false);
    const Vector3 at = IsScriptVector(offset) ? ScriptVectorValue(offset) : Vector3(0.0f, 0.0f, 0.0f);
    // Both bones must resolve and the numbers must be finite before anything is added. The offset
    // is tested by its three components, and axis and mode are handed on as they came.
    if (found >= 0 && other >= 0 && AllFinite(at, radius, height))
        model.AddPhysicalBoneCollider(static_cast<uint16_t>(found), static_cast<uint16_t>(other), at, radius, height,
                                      axis, mode);
}

// The letters of a row's format line up with the function's parameters after Model&: "OOff" is two
// PyObject* and two floats. Change the two together. Rows without a format use functions that take
// nothing but the model. Values after the function pointer, such as Real(0.0f), stand in for
// optional arguments.
PyMethodDef g_methods[] = {
    TargetFunction<"add_physical_bone_keyframe", "OOff", ModelOwner, &AddPhysicalBoneKeyframe>(
        "add_physical_bone_keyframe(bone, param, time, value): a key of the chain's 'damping', 'elasticity', "
        "'stiffness' or 'm_inert' curve along the chain; bone may be 'all_bones'."),
    TargetFunction<"add_physical_bone_collider", "OOOffii", ModelOwner, &AddPhysicalBoneCollider>(
        "add_physical_bone_collider(bone, other_bone, offset, radius, height, axis, mode): a sphere or capsule "
        "on other_bone that keeps the chain out (mode 0) or in; it replaces that bone's collider."),
    TargetFunction<"build_physical_bone", "O", ModelOwner, &BuildPhysicalBone>(
        "build_physical_bone(bone): builds the chain below the bone again; 'all_bones' every chain."),
    UnparsedTargetFunction<"update_cut_bone", ModelOwner, &UpdateCutBones>(
        "update_cut_bone(): cuts the bones no mesh skins off the animation again."),
    TargetFunction<"enable_physical_bone", "Obi|f", ModelOwner, &EnablePhysicalBone, Real(0.0f)>(
        "enable_physical_bone(bone, enabled, mode, value=0.0): swings the chain below the bone; mode is the body "
        "part whose mesh it belongs to; 'all_bones' switches every chain."),
    TargetFunction<"set_physical_bone_param", "Offfff", ModelOwner, &SetPhysicalBoneParam>(
        "set_physical_bone_param(bone, damping, elasticity, stiffness, inert, offset): the chain's springs."),
    TargetFunction<"set_physical_bone_force", "OOO", ModelOwner, &SetPhysicalBoneForce>(
        "set_physical_bone_force(bone, gravity, force): two math3d.vector pulls on the chain."),
    TargetFunction<"bind_col_obj", "Os", ModelOwner, &BindColObj>(
        "bind_col_obj(col_obj, bone_name) -> bool: the collision.col_object follows the bone ('' the model)."),
    TargetFunction<"unbind_col_obj", "O", ModelOwner, &UnbindColObj>(
        "unbind_col_obj(col_obj) -> bool: the object no longer follows the model."),
    TargetFunction<"apply_linear_velocity", "O", ModelOwner, &PushRagdoll<&IRagdoll::ApplyLinearVelocity>>(
        "apply_linear_velocity(vel): the ragdoll's parts take the velocity. True."),
    TargetFunction<"explode", "Off", ModelOwner, &Explode>(
        "explode(center, radius, impulse): blows the ragdoll apart at the next physics step. True."),
    UnparsedTargetFunction<"get_center_of_mass", ModelOwner, &GetCenterOfMass>(
        "get_center_of_mass() -> math3d.vector: the ragdoll's centre of mass, None without a ragdoll."),
    TargetFunction<"set_gravity_scale", "f", ModelOwner, &SetGravityScale>(
        "set_gravity_scale(scale): the ragdoll's gravity times the world's. True."),
    TargetFunction<"apply_impulse", "O", ModelOwner, &PushRagdoll<&IRagdoll::ApplyImpulse>>(
        "apply_impulse(imp): an impulse on the ragdoll, which its parts share. True."),
    TargetFunction<"record", "f", ModelOwner, &OnRagdoll<&IRagdoll::Record, float>>(
        "record(time): records the ragdoll's motion. True."),
    UnparsedTargetFunction<"rewind", ModelOwner, &OnRagdoll<&IRagdoll::Rewind>>(
        "rewind(): plays the recording back. True."),
    UnparsedTargetFunction<"stop_recorder", ModelOwner, &OnRagdoll<&IRagdoll::StopRecorder>>(
        "stop_recorder(): ends recording or playback. True."),
    TargetFunction<"set_damping", "ff", ModelOwner, &SetDamping>(
        "set_damping(linear, angular): of every part of the ragdoll. True."),
    TargetFunction<"set_mask_and_group", "HH", ModelOwner, &OnRagdoll<&IRagdoll::SetMaskAndGroup, uint16_t, uint16_t>>(
        "set_mask_and_group(mask, group): the collision filter of every part of the ragdoll, once physics_enable "
        "is on. True."),
    TargetFunction<"enable_apex_clothing_simulation", "O", ModelOwner, &EnableClothSimulation>(
        "enable_apex_clothing_simulation(enable): the cloth simulation switch."),
    kEndOfTable,
};

// has_physics names a getter alone, while the other two rows pair a getter with a setter that
// returns false when the assignment fails.
PyGetSetDef g_properties[] = {
    TargetProperty<"active_collision", ModelOwner, &IsCollisionActive, &SetCollisionActive>(
        "active_collision (bool): the model's own collision object in the scene's collision world; left as it "
        "is while physics_enable is on."),
    TargetProperty<"physics_enable", ModelOwner, &IsPhysicsEnabled, &SetPhysicsEnabled>(
        "physics_enable (bool): the physics drives the model (its ragdoll or vehicle); only True or False."),
    TargetProperty<"has_physics", ModelOwner, &HasPhysics>("has_physics (bool): the model's mesh describes physics."),
    kEndOfProperties,
};

}  // namespace
}  // namespace model_physics

// Hands out the static table as const. The reader finds its end by kEndOfTable, so that row must
// stay last.
const PyMethodDef* ModelPhysicsMethods() { return model_physics::g_methods; }
// The same for the properties, which end with kEndOfProperties.
const PyGetSetDef* ModelPhysicsProperties() { return model_physics::g_properties; }

}  // namespace zubo::world
