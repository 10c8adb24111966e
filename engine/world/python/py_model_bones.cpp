// world.model: the skeleton by index and name, bone poses and matrices, cutting bones off the
// animation, locks and bounds. A static model has no bones and answers so.
#include <Python.h>

#include <cstdint>
#include <vector>

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/shared_object_type.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/script_vector.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {
namespace model_bones {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

constexpr const char* kInvalidBone = "Invalid bone !";
// Bones a lock can name.
constexpr uint32_t kLockableBones = 255;

// Gives back null, so a caller can raise and leave in one statement, as GetBonePrs does.
// ExistingBone needs only the exception it sets.
PyObject* RaiseInvalidBone() {
    PyErr_SetString(PyExc_TypeError, kInvalidBone);
    return nullptr;
}

// A bone the model has; -1 with the error raised: TypeError for none, ValueError for an index past the
// bones.
int32_t ExistingBone(Model& model, PyObject* argument) {
    const int32_t bone = CheckedBoneIndex(model, argument);
    // A negative index may arrive with an exception already pending, and that one must survive, so
    // the TypeError is raised only when nothing is set yet. Each negative answer therefore leaves
    // an exception behind, and callers can return null without raising anything themselves.
    if (bone < 0 && !PyErr_Occurred())
        RaiseInvalidBone();
    return bone;
}

// The three counts are plain reads handed to the binding as long. Zero is an ordinary answer here,
// not an error.
long GetBoneCount(Model& model) { return model.GetBoneCount(); }
long GetUpdateBoneCount(Model& model) { return model.GetUpdateBoneCount(); }
long GetRootBoneCount(Model& model) { return model.GetRootBoneCount(); }

PyObject* GetRootBone(Model& model, int index) {
    // The test runs on the full int, before the cast to uint16_t below; without it 65536 would
    // wrap to 0 and name the first root. With two roots, 0 and 1 pass and 2 raises ValueError.
    // With no roots even the script's default of 0 raises.
    if (index < 0 || index >= model.GetRootBoneCount()) {
        PyErr_SetString(PyExc_ValueError, "Bone index is out of range");
        return nullptr;
    }
    return PyInt_FromLong(model.GetRootBone(static_cast<uint16_t>(index)));
}

// Takes an index only, unlike the methods that accept any object and resolve it. Valid values run
// from 0 to the bone count less one, and the range is checked before narrowing for the same reason
// as in GetRootBone.
PyObject* GetParentBone(Model& model, int bone) {
    if (bone < 0 || bone >= model.GetBoneCount()) {
        PyErr_SetString(PyExc_ValueError, "Bone index is out of range");
        return nullptr;
    }
    return PyInt_FromLong(model.GetParentBone(static_cast<uint16_t>(bone)));
}

// A miss is not turned into an exception here: the index that ResolveBoneIndex answers goes to the
// script as it is. GetBoneName and the other users of ExistingBone are the ones that raise.
long GetBoneByName(Model& model, PyObject* name) { return ResolveBoneIndex(model, name); }

PyObject* GetBoneName(Model& model, PyObject* argument) {
    const int32_t bone = ExistingBone(model, argument);
    if (bone < 0)
        return nullptr;
    const char* name = model.GetBoneName(static_cast<uint16_t>(bone));
    // PyString_FromString must not be given a null pointer, so a bone without a name answers an
    // empty string.
    return PyString_FromString(name != nullptr ? name : "");
}

PyObject* HasBone(Model& model, PyObject* name) {
    if (!PyString_Check(name)) {
        PyErr_SetString(PyExc_TypeError, "invalid parameter!");
        return nullptr;
    }
    // Index 0 is a real bone, so the test has to be >= 0; treating the index as a truth value
    // would deny the first bone and accept -1.
    return PyBool_FromLong(model.FindBone(PyString_AsString(name)) >= 0);
}

// Builds a new tuple of position, rotation and scale, in the order that SetBonePrs takes its
// optional parts.
PyObject* GetBonePrs(Model& model, PyObject* argument) {
    const int32_t bone = ExistingBone(model, argument);
    Vector3 position, scale;
    Quaternion rotation;
    if (bone < 0)
        return nullptr;
    // A resolved index is not enough: the model can still refuse to give the pose, and then the
    // three values must not be read. That case raises the same TypeError as an unknown bone.
    if (!model.GetBonePRS(static_cast<uint16_t>(bone), position, rotation, scale))
        return RaiseInvalidBone();
    PyObject* items[3] = {NewScriptVector(position), NewScriptRotation(rotation), NewScriptVector(scale)};
    // PyTuple_Pack reads its arguments as valid objects, so it is called only when all three were
    // created. Otherwise the tuple stays null and the failure reaches the script.
    PyObject* tuple = items[0] != nullptr && items[1] != nullptr && items[2] != nullptr
                          ? PyTuple_Pack(3, items[0], items[1], items[2])
                          : nullptr;
    // PyTuple_Pack takes references of its own, so the three made here are released on success as
    // well as on failure. Py_XDECREF is needed because a part that could not be created is null.
    for (PyObject* item : items)
        Py_XDECREF(item);
    return tuple;
}

// Parts of another type are left as they are.
PyObject* SetBonePrs(Model& model, PyObject* argument, float weight, PyObject* position, PyObject* rotation,
                     PyObject* scale) {
    const int32_t bone = ExistingBone(model, argument);
    if (bone < 0)
        return nullptr;
    Vector3 p, s;
    Quaternion q;
    // Each part is judged on its own. A part that is absent, None or of another type leaves its
    // flag false, and no exception is raised for it.
    const bool hasPosition = position != nullptr && IsScriptVector(position);
    const bool hasRotation = rotation != nullptr && IsScriptRotation(rotation);
    const bool hasScale = scale != nullptr && IsScriptVector(scale);
    if (hasPosition)
        p = ScriptVectorValue(position);
    if (hasRotation)
        q = ScriptRotationValue(rotation);
    if (hasScale)
        s = ScriptVectorValue(scale);
    // A null pointer tells the model which parts were not given, so p, q and s never reach it
    // without a script value. With only a rotation passed, the call gets null, &q, null. The
    // pointers refer to locals and are good for the duration of the call.
    model.SetBonePRS(static_cast<uint16_t>(bone), weight, hasPosition ? &p : nullptr, hasRotation ? &q : nullptr,
                     hasScale ? &s : nullptr);
    Py_RETURN_NONE;
}

// Uses CheckedBoneIndex directly instead of ExistingBone, because here a missing bone is an
// answer, None, and not an error.
PyObject* GetBoneMatrix(Model& model, PyObject* argument, int space, float time) {
    const int32_t bone = CheckedBoneIndex(model, argument);
    if (bone < 0) {
        // The two kinds of negative index part here: with an exception pending the method must
        // return null, since giving None while an exception is set would break Python's calling
        // rules. Without one, None says there is no such bone.
        if (PyErr_Occurred())
            return nullptr;
        Py_RETURN_NONE;
    }
    // Starting from identity gives the script a defined matrix even if the call below writes
    // nothing; its result is not looked at.
    Matrix matrix = Matrix::Identity();
    model.GetBoneMatrixInSpace(static_cast<uint16_t>(bone), matrix, space, time);
    return NewScriptMatrix(matrix);
}

// The weight and the space are taken and not used: the matrix replaces the bone's record.
PyObject* SetBoneMatrix(Model& model, PyObject* argument, float, PyObject* matrix, int) {
    const int32_t bone = ExistingBone(model, argument);
    if (bone < 0)
        return nullptr;
    // An omitted matrix and None are both accepted and mean the same. Any other object that is not
    // a matrix is refused before the model is touched.
    if (matrix != nullptr && matrix != Py_None && !IsScriptMatrix(matrix)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.matrix is required!");
        return nullptr;
    }
    const bool given = matrix != nullptr && matrix != Py_None;
    const Matrix value = given ? ScriptMatrixValue(matrix) : Matrix::Identity();
    // Null is passed when no matrix was given, so the model can tell that case from an identity
    // matrix the script passed on purpose. The identity in value only fills the local and is not
    // handed over.
    model.SetBoneMatrix(static_cast<uint16_t>(bone), given ? &value : nullptr);
    Py_RETURN_NONE;
}

PyObject* GetBoneBoundingBox(Model& model, PyObject* argument) {
    const int32_t bone = ExistingBone(model, argument);
    math3d::BoundingBox box;
    if (bone < 0)
        return nullptr;
    // Only half extents are answered, so the script does not learn the box's centre from this
    // call. A bone whose bounds the model cannot give raises the same TypeError as an unknown
    // bone.
    if (!model.GetBoneBounds(static_cast<uint16_t>(bone), box))
        return RaiseInvalidBone();
    return NewScriptVector(box.halfExtents);
}

PyObject* GetBonesBoundingBox(Model& model) {
    math3d::BoundingBox box;
    // The order matters: a model that is not skeletal is turned away before its bounds are asked
    // for. Both cases raise TypeError, so reading this property on a static model throws instead
    // of giving an empty box.
    if (!model.IsSkeletal() || !model.GetBonesBounds(box))
        return RaiseInvalidBone();
    return NewScriptVector(box.halfExtents);
}

void UpdateBone(Model& model) { model.UpdateBones(); }
void ResetBones(Model& model) { model.ResetBones(); }

// Shared body of connect_bone and disconnect_bone. The model stores the opposite flag, hence the
// negation: DisconnectBone passes false and SetBoneDisconnected receives true.
PyObject* SetConnected(Model& model, PyObject* argument, bool connected) {
    const int32_t bone = ResolveBoneIndex(model, argument);
    // An index outside the bones is skipped and the script still gets None, so it cannot tell from
    // the answer whether anything changed. is_bone_connected can be asked for that.
    if (bone >= 0 && bone < model.GetBoneCount())
        model.SetBoneDisconnected(static_cast<uint16_t>(bone), !connected);
    Py_RETURN_NONE;
}

PyObject* DisconnectBone(Model& model, PyObject* argument) { return SetConnected(model, argument, false); }
PyObject* ConnectBone(Model& model, PyObject* argument) { return SetConnected(model, argument, true); }

PyObject* IsBoneConnected(Model& model, PyObject* argument) {
    const int32_t bone = ResolveBoneIndex(model, argument);
    // Three answers are possible: None for an index outside the bones, otherwise True or False. A
    // script that tests only for truth treats a missing bone as a disconnected one.
    if (bone < 0 || bone >= model.GetBoneCount())
        Py_RETURN_NONE;
    return PyBool_FromLong(!model.IsBoneDisconnected(static_cast<uint16_t>(bone)));
}

// Answers False, without raising, for an argument that is neither a string nor an int and for a
// bone outside the lockable range. True means that the lock was handed to the model.
bool LockBone(Model& model, PyObject* argument, int flags, float x, float y, float z) {
    uint32_t bone = kLockableBones;
    if (PyString_Check(argument))
        bone = static_cast<uint16_t>(model.FindBone(PyString_AsString(argument)));
    else if (PyInt_Check(argument))
        bone = static_cast<uint16_t>(PyInt_AsLong(argument));
    else
        return false;
    // One test covers both ways in. A name that FindBone answers with -1 has become 65535 in
    // sixteen bits and fails here, just like an index that is too large. 254 is the last bone that
    // passes; 255 is refused.
    if (bone >= kLockableBones)
        return false;
    model.LockBone(static_cast<uint16_t>(bone), static_cast<uint32_t>(flags), x, y, z);
    return true;
}

// The mesh can be named in two ways, by segment index or by a shared object holding mesh data.
// Both paths end in the same pointer, and null stands for every kind of miss.
PyObject* GetCutBones(Model& model, PyObject* source) {
    MeshData* data = nullptr;
    if (PyInt_Check(source)) {
        const long index = PyInt_AsLong(source);
        // The segment count is cast to long so that the comparison is signed. With three segments,
        // 0 to 2 reach GetResObject, while 3 and -1 give null and end in the ValueError below.
        data = index >= 0 && index < static_cast<long>(model.GetSegmentCount())
                   ? model.GetResObject(static_cast<int32_t>(index))
                   : nullptr;
    } else if (python::IsSharedObject(source)) {
        // The shared object may hold some other resource; the cast then yields null and the common
        // check below raises.
        data = dynamic_cast<MeshData*>(python::GetSharedObjectResource(source));
    }
    if (data == nullptr) {
        PyErr_SetString(PyExc_ValueError, "mesh data does not exists!");
        return nullptr;
    }
    std::vector<uint16_t> cut;
    model.GetCutBones(cut, data);
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(cut.size()));
    // PyList_SET_ITEM takes over the new reference, so the numbers are not released here. If the
    // list could not be created the loop is skipped and null is returned. No cut bones gives an
    // empty list.
    for (size_t i = 0; list != nullptr && i < cut.size(); ++i)
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), PyInt_FromLong(cut[i]));
    return list;
}

// A static model has no animation to split: the name is refused without a change.
PyObject* SetPartitionBoneName(Model& model, PyObject* name) {
    if (!PyString_Check(name)) {
        PyErr_SetString(PyExc_TypeError, "need string");
        return nullptr;
    }
    if (auto* skinned = dynamic_cast<ModelSkeletal*>(&model))
        skinned->GetAnimation()->SetPartitionBoneName(PyString_AsString(name));
    Py_RETURN_TRUE;
}

// Only a ModelSkeletal has this switch, so any other model answers False and stays as it was. True
// means the switch was set, whether on or off.
bool UpdateBonesByStepMethod(Model& model, unsigned char enable) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    if (skinned == nullptr)
        return false;
    // Logged only when switching on; switching off is silent.
    if (enable != 0)
        common::LogInfo("Model %s updating bones by step method", model.GetFilename().c_str());
    skinned->SetUpdatedByStep(enable != 0);
    return true;
}

bool GetAutoCutBones(Model& model) { return model.GetAutoCutBones(); }

bool SetAutoCutBones(Model& model, PyObject* value) {
    bool on = false;
    // The model is changed only after StrictSwitch has accepted the value, so a refused assignment
    // leaves the old setting in place.
    if (!StrictSwitch(value, "model.auto_cut_bones = True/False !", on))
        return false;
    model.SetAutoCutBones(on);
    return true;
}

// The format string says how the script's arguments are read, and the values after the function
// fill in what follows the bar. For get_bone_matrix, "O|if" pairs with 0 and -1.0, the defaults of
// space and time. Format, parameter list and defaults must be changed together. Python walks the
// table without a count, so kEndOfTable has to stay last.
PyMethodDef g_methods[] = {
    TargetFunction<"has_bone", "O", ModelOwner, &HasBone>("has_bone(name): whether the model has the bone."),
    UnparsedTargetFunction<"update_bone", ModelOwner, &UpdateBone>("update_bone(): updates the skeleton now."),
    UnparsedTargetFunction<"get_bone_count", ModelOwner, &GetBoneCount>("get_bone_count(): the bones."),
    UnparsedTargetFunction<"get_update_bone_count", ModelOwner, &GetUpdateBoneCount>(
        "get_update_bone_count(): the bones that follow the animation."),
    TargetFunction<"get_bone_by_name", "O", ModelOwner, &GetBoneByName>(
        "get_bone_by_name(name): the bone's index, -1 for none."),
    TargetFunction<"get_bone_name", "O", ModelOwner, &GetBoneName>("get_bone_name(bone): the bone's name."),
    UnparsedTargetFunction<"get_root_bone_count", ModelOwner, &GetRootBoneCount>(
        "get_root_bone_count(): the bones without a parent."),
    TargetFunction<"get_root_bone", "|i", ModelOwner, &GetRootBone, 0>("get_root_bone(root_idx=0): a root's bone."),
    TargetFunction<"get_parent_bone", "i", ModelOwner, &GetParentBone>(
        "get_parent_bone(idx): the parent's index, -1 for a root."),
    TargetFunction<"get_bone_prs", "O", ModelOwner, &GetBonePrs>(
        "get_bone_prs(bone) -> (position, rotation, scale) relative to the parent."),
    TargetFunction<"set_bone_prs", "Of|OOO", ModelOwner, &SetBonePrs, nullptr, nullptr, nullptr>(
        "set_bone_prs(bone, weight, pos=None, rot=None, scale=None): blends the given parts into the pose."),
    TargetFunction<"get_bone_matrix", "O|if", ModelOwner, &GetBoneMatrix, 0, Real(-1.0f)>(
        "get_bone_matrix(bone, space_type=SPACE_TYPE_PARENT, time=-1.0) -> math3d.matrix, None for no bone."),
    TargetFunction<"set_bone_matrix", "Of|Oi", ModelOwner, &SetBoneMatrix, nullptr, 0>(
        "set_bone_matrix(bone, weight, mat=None, space_type=0): the bone's record relative to its parent."),
    TargetFunction<"disconnect_bone", "O", ModelOwner, &DisconnectBone>(
        "disconnect_bone(bone): the bone and its children stop following the animation."),
    TargetFunction<"connect_bone", "O", ModelOwner, &ConnectBone>("connect_bone(bone)"),
    TargetFunction<"is_bone_connected", "O", ModelOwner, &IsBoneConnected>(
        "is_bone_connected(bone) -> bool, None for no bone."),
    TargetFunction<"get_cut_bones", "O", ModelOwner, &GetCutBones>(
        "get_cut_bones(mesh_data): the cut bones of a segment index's or a shared object's mesh."),
    TargetFunction<"set_partition_bone_name", "O", ModelOwner, &SetPartitionBoneName>(
        "set_partition_bone_name(bone_name): the bone the body splits at."),
    TargetFunction<"update_bones_by_step_method", "|b", ModelOwner, &UpdateBonesByStepMethod, 1>(
        "update_bones_by_step_method(enable=True): False for a static model."),
    UnparsedTargetFunction<"reset_bones", ModelOwner, &ResetBones>(
        "reset_bones(): the bones go back to their pose without animation."),
    TargetFunction<"lock_bone", "Oi|fff", ModelOwner, &LockBone, Real(0.0f), Real(0.0f), Real(0.0f)>(
        "lock_bone(bone, flags, lock_pos_x=0, lock_pos_y=0, lock_pos_z=0): BONE_LOCK_X, _Y and _Z."),
    TargetFunction<"get_bone_bounding_box", "O", ModelOwner, &GetBoneBoundingBox>(
        "get_bone_bounding_box(bone): the half extents of the bone's box."),
    kEndOfTable,
};

// bones_bounding_box is bound with a getter alone, while auto_cut_bones has a setter too. This
// table is also walked up to its end mark, so new entries go before it.
PyGetSetDef g_properties[] = {
    TargetProperty<"bones_bounding_box", ModelOwner, &GetBonesBoundingBox>(
        "bones_bounding_box (math3d.vector): the half extents of the box around the bones."),
    TargetProperty<"auto_cut_bones", ModelOwner, &GetAutoCutBones, &SetAutoCutBones>(
        "auto_cut_bones (bool): cut the bones no mesh uses; only True or False."),
    kEndOfProperties,
};

}  // namespace
}  // namespace model_bones

// The tables have internal linkage; these two functions are the way to them from outside. They
// hand out pointers to static storage, which the caller must not free.
const PyMethodDef* ModelBoneMethods() { return model_bones::g_methods; }
const PyGetSetDef* ModelBoneProperties() { return model_bones::g_properties; }

}  // namespace zubo::world
