/*
 * Supplies the script properties of space objects as a table of getters and setters over SpaceNode
 * and ISpaceObject. The owner classes resolve the wrapper first and raise when the object or its
 * node is missing. Getters then build a Python value from the engine's, while setters check and
 * convert the script's value before they change anything, answering true when done or false with
 * the error set. Vector and matrix properties go through shared readers, so a wrong type gives the
 * same message for each of them.
 */
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/transform.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/python/space_object_owners.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace space_object_properties {
namespace {

using python::bind::TargetProperty;
using Node = SpaceNodePropertyOwner;
using Object = SpaceObjectPropertyOwner;

constexpr const char* kVectorNeeded = "math3d.vector is needed!";
constexpr const char* kMatrixNeeded = "math3d.matrix is needed!";

bool ReadVector(PyObject* value, Vector3& out) {
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, kVectorNeeded);
        return false;
    }
    out = ScriptVectorValue(value);
    return true;
}

bool ReadMatrix(PyObject* value, Matrix& out) {
    if (!IsScriptMatrix(value)) {
        PyErr_SetString(PyExc_TypeError, kMatrixNeeded);
        return false;
    }
    out = ScriptMatrixValue(value);
    return true;
}

// An instance of the interpreter's int type or a subclass (no long, no float), read as an int; false
// with the type error raised otherwise.
bool ReadInt(PyObject* value, long& out, const char* error) {
    // bool is a subclass of int, so True passes as 1.
    if (!PyInt_Check(value)) {
        PyErr_SetString(PyExc_TypeError, error);
        return false;
    }
    out = PyInt_AsLong(value);
    // -1 is a valid value as well as the error return, so it counts as failure only with an error
    // pending.
    return !(out == -1 && PyErr_Occurred() != nullptr);
}

// The engine getter is a template argument, which gives each property a plain function of its own
// for the table.
template <const Vector3& (SpaceNode::*Get)()>
PyObject* GetVector(SpaceNode& node) {
    return NewScriptVector((node.*Get)());
}

// Separate from GetVector because the local getters are const members and the world ones are not,
// and neither kind of member pointer converts to the other.
template <const Vector3& (SpaceNode::*Get)() const>
PyObject* GetLocalVector(SpaceNode& node) {
    return NewScriptVector((node.*Get)());
}

// Serves local and world setters alike; on a wrong type the engine setter is not called.
template <void (SpaceNode::*Set)(const Vector3&)>
bool SetVector(SpaceNode& node, PyObject* value) {
    Vector3 vector;
    if (!ReadVector(value, vector))
        return false;
    (node.*Set)(vector);
    return true;
}

// The 3x3 rotation is widened to 4x4 because scripts have the one matrix type.
PyObject* GetRotationMatrix(SpaceNode& node) { return NewScriptMatrix(node.GetRotation().ToMatrix4()); }
PyObject* GetWorldRotationMatrix(SpaceNode& node) { return NewScriptMatrix(node.GetWorldRotation().ToMatrix4()); }

// A Matrix3 has no room for a translation, so one in the script's matrix is dropped and the node's
// position is not taken from it.
template <void (SpaceNode::*Set)(const math3d::Matrix3&)>
bool SetRotationMatrix(SpaceNode& node, PyObject* value) {
    Matrix matrix;
    if (!ReadMatrix(value, matrix))
        return false;
    (node.*Set)(math3d::Matrix3::FromMatrix4(matrix));
    return true;
}

bool IsTeleport(SpaceNode& node) { return node.IsTeleport(); }

bool SetTeleport(SpaceNode& node, PyObject* value) {
    // Stricter than truth testing: 1 and 0 raise. There are just two bool instances, so comparing
    // with Py_True below is enough.
    if (!PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a bool is needed!");
        return false;
    }
    node.SetTeleport(value == Py_True);
    return true;
}

// The track sample's part; zero without a track.
PyObject* GetTrackPos(SpaceNode& node) {
    Vector3 position{0.0f, 0.0f, 0.0f};
    // Null marks the parts that are not wanted.
    node.GetTrackTransform(&position, nullptr, nullptr);
    // A local is passed in, so the script vector has to hold its own copy.
    return NewScriptVector(position);
}

PyObject* GetTrackScale(SpaceNode& node) {
    // Without a track this reads (0, 0, 0), not the (1, 1, 1) of an unscaled node, so scripts
    // should not multiply by it unchecked.
    Vector3 scale{0.0f, 0.0f, 0.0f};
    node.GetTrackTransform(nullptr, nullptr, &scale);
    return NewScriptVector(scale);
}

// The local matrix is composed from the node's transform, while the world matrix is taken from the
// node as it stands.
PyObject* GetTransformation(SpaceNode& node) { return NewScriptMatrix(node.GetTransform().ToMatrix()); }
PyObject* GetWorldTransformation(SpaceNode& node) { return NewScriptMatrix(node.GetWorldMatrix()); }

// The matrix decomposed into translation, rotation and scale.
bool ReadTransform(PyObject* value, math3d::Transform& out) {
    Matrix matrix;
    if (!ReadMatrix(value, matrix))
        return false;
    // A shear fits none of the three parts, so the matrix read back can differ from the one
    // written.
    out.FromMatrix(matrix);
    return true;
}

// Replaces position, rotation and scale in one call, and none of them when the value is not a
// matrix.
bool SetTransformation(SpaceNode& node, PyObject* value) {
    math3d::Transform transform;
    if (!ReadTransform(value, transform))
        return false;
    node.SetTransform(transform);
    return true;
}

// Differs from SetTransformation only in the setter it ends in, which takes the transform as a
// world one.
bool SetWorldTransformation(SpaceNode& node, PyObject* value) {
    math3d::Transform transform;
    if (!ReadTransform(value, transform))
        return false;
    node.SetWorldTransform(transform);
    return true;
}

// Warns on each read, then goes through world_transformation's getter, so the two names cannot
// drift apart.
PyObject* GetWorldMatrix(SpaceNode& node) {
    common::LogWarning("please get object.world_transformation instead of object.matrix");
    return GetWorldTransformation(node);
}

bool SetWorldMatrix(SpaceNode& node, PyObject* value) {
    // Comes before the value is checked, so a write that then fails has logged the warning too.
    common::LogWarning("please set object.world_transformation instead of object.matrix");
    return SetWorldTransformation(node, value);
}

uint32_t GetBillboardType(SpaceNode& node) { return static_cast<uint32_t>(node.GetBillboardType()); }

bool SetBillboardType(SpaceNode& node, PyObject* value) {
    // Looser than ReadInt: it takes longs, and floats through their int conversion, and cuts off
    // excess bits instead of raising. With the cast below, 4294967297 becomes 1. Its error return
    // is also a possible value, so the error state is asked instead.
    const unsigned long type = PyInt_AsUnsignedLongMask(value);
    if (PyErr_Occurred() != nullptr)
        return false;
    node.SetBillboardType(static_cast<int32_t>(type));
    return true;
}

// Going through int32_t makes a set top bit a negative number: 0xFFFFFFFF reads as -1. That fits a
// Python int even where long has 32 bits, and ReadInt, which refuses longs, can take it back.
long GetInheritFlag(SpaceNode& node) { return static_cast<int32_t>(node.GetInheritFlag()); }

bool SetInheritFlag(SpaceNode& node, PyObject* value) {
    long flags = 0;
    if (!ReadInt(value, flags, "invalid value for inherit_flag"))
        return false;
    // Undoes the getter's sign: -1 is stored as 0xFFFFFFFF. Where long has 64 bits, those above
    // the low 32 are dropped without an error.
    node.SetInheritFlag(static_cast<uint32_t>(flags));
    return true;
}

// Signed for the same reason as inherit_flag, so a script can read the word, change a bit and
// write it back.
long GetUserFlag(SpaceNode& node) { return static_cast<int32_t>(node.GetUserFlag()); }

bool SetUserFlag(SpaceNode& node, PyObject* value) {
    long flags = 0;
    if (!ReadInt(value, flags, "Invalid value for user_flag"))
        return false;
    node.SetUserFlag(static_cast<uint32_t>(flags));
    return true;
}

bool IsAutoMoving(SpaceNode& node) { return node.IsAutoMoving(); }

long GetSceneFlag(SpaceNode& node) { return node.GetSceneFlag(); }

bool SetSceneFlag(SpaceNode& node, PyObject* value) {
    long flags = 0;
    if (!ReadInt(value, flags, "invalid value for scene_flag"))
        return false;
    // Passed on as a signed value, unlike the other two flag words; here too only the low 32 bits
    // are kept.
    node.SetSceneFlag(static_cast<int32_t>(flags));
    return true;
}

std::string GetFilename(ISpaceObject& object) { return object.GetFilename(); }
std::string GetName(ISpaceObject& object) { return object.GetName(); }

bool SetName(ISpaceObject& object, PyObject* value) {
    // Byte strings only; a unicode name raises TypeError.
    if (!PyString_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "Invalid value for space object name");
        return false;
    }
    // The object itself decides whether it may be renamed. Its false is turned into an error, so a
    // script cannot miss a rename that did not happen.
    if (!object.SetName(PyString_AS_STRING(value))) {
        PyErr_SetString(PyExc_RuntimeError, "SpaceObject can not be renamed after added to scene!");
        return false;
    }
    return true;
}

// Never raises: a wrapper whose object is gone reads False.
PyObject* GetValid(PyObject* self, void*) { return PyBool_FromLong(SpaceObjectOf(self) != nullptr); }

// `valid` is a plain entry because an owner's Find would raise for a gone object, the very case it
// has to report. Entries given no setter are read only. The local vectors use GetLocalVector and
// the world ones GetVector, to match the constness of the engine's getters.
PyGetSetDef g_properties[] = {
    TargetProperty<"position", Node, &GetLocalVector<&SpaceNode::GetPosition>, &SetVector<&SpaceNode::SetPosition>>(
        "position (math3d.vector, read and write): the position in the parent's space."),
    TargetProperty<"world_position", Node, &GetVector<&SpaceNode::GetWorldPosition>,
                   &SetVector<&SpaceNode::SetWorldPosition>>(
        "world_position (math3d.vector, read and write): the position in the world."),
    TargetProperty<"teleport", Node, &IsTeleport, &SetTeleport>(
        "teleport (bool, read and write): the next move jumps rather than travels."),
    TargetProperty<"rotation_matrix", Node, &GetRotationMatrix, &SetRotationMatrix<&SpaceNode::SetRotation>>(
        "rotation_matrix (math3d.matrix, read and write): the rotation in the parent's space."),
    TargetProperty<"world_rotation_matrix", Node, &GetWorldRotationMatrix,
                   &SetRotationMatrix<&SpaceNode::SetWorldRotation>>(
        "world_rotation_matrix (math3d.matrix, read and write): the rotation in the world."),
    TargetProperty<"scale", Node, &GetLocalVector<&SpaceNode::GetScale>, &SetVector<&SpaceNode::SetScale>>(
        "scale (math3d.vector, read and write): the scale in the parent's space."),
    TargetProperty<"world_scale", Node, &GetVector<&SpaceNode::GetWorldScale>, &SetVector<&SpaceNode::SetWorldScale>>(
        "world_scale (math3d.vector, read and write): the scale in the world."),
    TargetProperty<"track_pos", Node, &GetTrackPos>("track_pos (math3d.vector, read only): the track's position."),
    TargetProperty<"track_scale", Node, &GetTrackScale>("track_scale (math3d.vector, read only): the track's scale."),
    TargetProperty<"transformation", Node, &GetTransformation, &SetTransformation>(
        "transformation (math3d.matrix, read and write): scale, rotation and position in the parent's space."),
    TargetProperty<"world_transformation", Node, &GetWorldTransformation, &SetWorldTransformation>(
        "world_transformation (math3d.matrix, read and write): the node's world matrix."),
    TargetProperty<"world_matrix", Node, &GetWorldMatrix, &SetWorldMatrix>(
        "world_matrix (math3d.matrix, read and write): world_transformation under its old name."),
    TargetProperty<"billboard_type", Node, &GetBillboardType, &SetBillboardType>(
        "billboard_type (int, read and write): BILLBOARD_TYPE_NONE, BILLBOARD_TYPE_STANDARD or BILLBOARD_TYPE_UP."),
    {const_cast<char*>("valid"), GetValid, nullptr,
     const_cast<char*>("valid (bool, read only): whether the object still exists."), nullptr},
    TargetProperty<"inherit_flag", Node, &GetInheritFlag, &SetInheritFlag>(
        "inherit_flag (int, read and write): the INHERIT_ bits the node takes from its parent."),
    TargetProperty<"user_flag", Node, &GetUserFlag, &SetUserFlag>(
        "user_flag (int, read and write): the scripts' own flag word of the node."),
    TargetProperty<"is_auto_moving", Node, &IsAutoMoving>(
        "is_auto_moving (bool, read only): whether a move_to is under way."),
    TargetProperty<"scene_flag", Node, &GetSceneFlag, &SetSceneFlag>(
        "scene_flag (int, read and write): the node's scene flags (SCENE_FLAG_DISABLE_CAMERA_SHAKE, ...)."),
    TargetProperty<"filename", Object, &GetFilename>(
        "filename (str, read only): the file the object was made from, empty for none."),
    TargetProperty<"name", Object, &GetName, &SetName>(
        "name (str, read and write): the object's name; fixed once it is in a scene."),
    python::bind::kEndOfProperties,
};

}  // namespace
}  // namespace space_object_properties

// The interpreter's property descriptors keep pointers into this array, so it has to last as long
// as the type.
PyGetSetDef* SpaceObjectProperties() { return space_object_properties::g_properties; }

}  // namespace zubo::world
