// world.model: playing, stopping and asking about skeletal animations, their groups and files'
// caches, and the animator. A static model answers with nothing to play.
#include <Python.h>

#include <cstdint>
#include <vector>

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/anim_group_entries.h"
#include "engine/world/python/model_anim_selector.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {
namespace model_animation {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

// The kind handed to the model's calls that ask for one, so that they answer for skeletal
// animation.
constexpr int32_t kSkeletal = AnimationComponent::kKindSkeletal;
// The component's "no animation" index. Passed to the model's calls it selects the current
// animation; coming back from GetCurAnimIndex it means there is none.
constexpr uint16_t kCurrent = AnimationComponent::kNone;
// Serves as the "no bone" mark and as the limit in GetBoneTransInfo, where indices from 255 up are
// refused.
constexpr uint16_t kNoBone = 0xFF;

// An animation to play: found (true), missing (false, no error) or of another type (false, raised).
bool AnimToPlay(Model& model, PyObject* anim, uint16_t& index) {
    // None is refused here as well, since playing needs an animation to be named. False alone does
    // not tell a missing animation from a wrong type, so callers must ask PyErr_Occurred before
    // they answer.
    if (!PyInt_Check(anim) && !PyLong_Check(anim) && !PyString_Check(anim)) {
        PyErr_SetString(PyExc_TypeError, "Invalid parameter, int or string for animation name!");
        return false;
    }
    return FindAnimQuietly(model, anim, index);
}

// Absent or None: the current animation; otherwise the raising selector.
bool AnimOrCurrent(Model& model, PyObject* anim, uint16_t& index) {
    // Set before the test, so that an absent or None argument returns true with the current
    // animation already in place.
    index = kCurrent;
    return anim == nullptr || anim == Py_None || FindAnimOrRaise(model, anim, index);
}

PyObject* PlayAnimation(Model& model, PyObject* anim, float transitTime, int transitType, float startTime, int loop,
                        float rate, unsigned char async) {
    uint16_t index = 0;
    // With an error raised the method must return null; without one the animation is just missing
    // and the script gets False. Returning False with an error pending would let the exception
    // surface at some unrelated later call.
    if (!AnimToPlay(model, anim, index))
        return PyErr_Occurred() ? nullptr : PyBool_FromLong(0);
    return PyBool_FromLong(
        model.PlayAnimation(index, transitTime, transitType, startTime, static_cast<uint32_t>(loop), rate, async));
}

PyObject* PlayAnimationAdd(Model& model, PyObject* anim, float startTime, float rate, int loop, int addType) {
    uint16_t index = 0;
    // The same split as in PlayAnimation: null for a raised type error, False for an animation the
    // model lacks.
    if (!AnimToPlay(model, anim, index))
        return PyErr_Occurred() ? nullptr : PyBool_FromLong(0);
    return PyBool_FromLong(model.PlayAnimationAdd(index, startTime, rate, static_cast<uint32_t>(loop), addType));
}

PyObject* StopAnimationAdd(Model& model, PyObject* anim) {
    uint16_t index = kCurrent;
    // A name that is not found raises here, unlike in the play calls, so null carries the
    // selector's error on.
    if (!AnimOrCurrent(model, anim, index))
        return nullptr;
    model.StopAnimationAdd(index);
    Py_RETURN_NONE;
}

PyObject* PlayAnimGroup(Model& model, PyObject* group, float transitTime, int transitType, float rate, int addType) {
    // A string names a group the model has; a list describes a group made up for this call. The
    // additive type is used for named groups only.
    if (PyString_Check(group)) {
        const char* name = PyString_AsString(group);
        // The type is written into the model's own group, so it outlasts this call: after a play
        // with 1, a later one with 0 skips the write and finds 1 still stored. An unknown name
        // skips it too, and the play call below gives the answer.
        if (addType != 0) {
            if (AnimGroup* found = model.FindAnimGroup(name))
                found->addAnimType = addType;
        }
        return PyBool_FromLong(model.PlayAnimGroup(name, transitTime, transitType, rate));
    }
    // Only a list will do: a tuple of entries raises.
    if (!PyList_Check(group)) {
        PyErr_SetString(PyExc_TypeError, "a string or list is required!");
        return nullptr;
    }
    std::vector<AnimGroupMember> entries;
    // Animations inside a list go through the raising selector. Since all entries are read before
    // the play call, one bad entry means that nothing is played.
    const auto resolve = [&model](PyObject* argument, uint16_t& out) { return FindAnimOrRaise(model, argument, out); };
    if (!ReadGroupEntries(model, group, 7, resolve, entries))
        return nullptr;
    return PyBool_FromLong(model.PlayAnimGroupEntries(entries.data(), entries.size(), transitTime, transitType, rate));
}

bool PlayAnimSeq(Model& model, const char* name) { return model.PlayAnimSeq(name); }

// A bone of the quiet rule the skeleton has, else 0xFF.
uint16_t BoneOrNone(Model& model, PyObject* argument) {
    // An index past the skeleton counts as no bone: with 60 bones, 59 passes and 60 becomes 0xFF.
    // The count is tested before the cast, which would otherwise wrap large values into valid
    // ones.
    const int32_t bone = argument != nullptr ? ResolveBoneIndex(model, argument) : -1;
    return bone >= 0 && bone < model.GetBoneCount() ? static_cast<uint16_t>(bone) : kNoBone;
}

PyObject* PlayAnimationAttach(Model& model, PyObject* anim, PyObject* bone, PyObject* exceptBone, PyObject* layer,
                              float fadeTime, unsigned char loop, float attachTime, float smoothFactor) {
    // The root bone decides first: without a usable one the answer is False, whatever the layer
    // and the animation are.
    const uint16_t root = BoneOrNone(model, bone);
    if (root == kNoBone)
        Py_RETURN_FALSE;
    // None is sorted out here because BoneOrNone handles only the absent argument itself. An
    // exception bone that cannot be resolved counts as none, and the animation still plays.
    const uint16_t except = exceptBone == Py_None ? kNoBone : BoneOrNone(model, exceptBone);
    // Layer 0 serves an absent or None argument. The value stays a long until its range is
    // checked: where long has 64 bits, 4294967296 cast directly would turn into 0 and play in
    // layer 0, while the check makes it -1.
    long slot = 0;
    if (layer != nullptr && layer != Py_None) {
        slot = PyInt_AsLong(layer);
        // PyInt_AsLong returns -1 for a failure and for a real -1 alike; only the pending error
        // tells them apart.
        if (slot == -1 && PyErr_Occurred())
            return nullptr;
    }
    uint16_t index = 0;
    if (!AnimToPlay(model, anim, index))
        return PyErr_Occurred() ? nullptr : PyBool_FromLong(0);
    // The model keeps three layers: one outside them is refused by the model.
    const int32_t kept = slot >= INT32_MIN && slot <= INT32_MAX ? static_cast<int32_t>(slot) : -1;
    return PyBool_FromLong(
        model.PlayAnimationAttach(index, root, except, kept, fadeTime, loop != 0, attachTime, smoothFactor));
}

bool StopAnimationAttach(Model& model) { return model.StopAnimationAttach(0); }

PyObject* StopAnimation(Model& model, PyObject* anim) {
    uint16_t index = kCurrent;
    // The kCurrent index left by an absent or None argument goes on to the model, which stops
    // whatever is current.
    if (!AnimOrCurrent(model, anim, index))
        return nullptr;
    model.StopAnimation(index, kSkeletal);
    Py_RETURN_NONE;
}

PyObject* GetAccumMatrix(Model& model, PyObject* anim) {
    uint16_t index = kCurrent;
    if (!AnimOrCurrent(model, anim, index))
        return nullptr;
    // Only a starting value: when the model reports no matrix the script gets None, so the zeros
    // are not handed out as an answer.
    Matrix matrix = Matrix::Zero();
    if (!model.GetAccumMatrix(index, matrix))
        Py_RETURN_NONE;
    return NewScriptMatrix(matrix);
}

void SetVerticesUpdateInterval(Model& model, float seconds) { model.SetVerticesUpdateInterval(seconds); }

// Absent: the current animation; given, None included, the raising selector.
PyObject* GetAnimLength(Model& model, PyObject* anim) {
    uint16_t index = kCurrent;
    // Only an absent argument keeps kCurrent. None goes to the selector here, which differs from
    // AnimOrCurrent and is why that helper is not used.
    if (anim != nullptr && !FindAnimOrRaise(model, anim, index))
        return nullptr;
    return PyFloat_FromDouble(model.GetAnimLength(index, kSkeletal));
}

// The names of a family of the model's, in index order.
template <uint16_t (*Count)(Model&), const char* (*Name)(Model&, uint16_t)>
PyObject* Names(Model& model) {
    // Read once, so that the tuple's size and the loop's end agree. Both accessors are template
    // arguments, which makes each instance a plain function that fits a table row.
    const uint16_t count = Count(model);
    // When this fails the tuple is null, the loop does not run and null is returned with the
    // interpreter's error set.
    PyObject* tuple = PyTuple_New(count);
    for (uint16_t i = 0; tuple != nullptr && i < count; ++i) {
        // A null name becomes an empty string instead of being skipped, so a name's position in
        // the tuple stays its index in the model.
        const char* name = Name(model, i);
        PyObject* item = PyString_FromString(name != nullptr ? name : "");
        if (item == nullptr) {
            // Releases the half-filled tuple with the names already in it; the slots not yet set
            // are null, which a tuple's release allows. The null left behind is returned with the
            // error.
            Py_CLEAR(tuple);
            break;
        }
        // Takes over the item's reference, so nothing is released here. The macro does not release
        // an old entry, which suits a tuple just made.
        PyTuple_SET_ITEM(tuple, i, item);
    }
    return tuple;
}

// These small wrappers give the families the one signature that Names expects; the animation count
// needs them most, as it also takes a kind.
uint16_t AnimCount(Model& model) { return model.GetAnimCount(kSkeletal); }
const char* AnimName(Model& model, uint16_t i) { return model.GetAnimName(i); }
uint16_t GroupCount(Model& model) { return model.GetAnimGroupCount(); }
const char* GroupName(Model& model, uint16_t i) { return model.GetAnimGroupName(i); }
uint16_t SegmentCount(Model& model) { return model.GetAnimSegmentCount(); }
const char* SegmentName(Model& model, uint16_t i) { return model.GetAnimSegmentName(i); }

// Absent: True; None and missing names: False.
bool HasAnim(Model& model, PyObject* anim) {
    uint16_t index = 0;
    // The index is needed only to call the finder and is then dropped.
    return anim == nullptr || FindAnimQuietly(model, anim, index);
}

PyObject* GetAnimator(Model& model) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    // Raises for a static model, where most queries of this group give an empty answer.
    if (skinned == nullptr) {
        PyErr_SetString(PyExc_TypeError, "Non-skeletal model has no animator.");
        return nullptr;
    }
    PyObject* animator = skinned->GetAnimation()->GetAnimator().GetScriptObject();
    // An animator that has no script object yields None, without an error.
    if (animator == nullptr)
        Py_RETURN_NONE;
    // The method must return a reference of its own; without this the script's release would take
    // one that belongs to the animator's side.
    Py_INCREF(animator);
    return animator;
}

bool EnableCacheQuaternion(Model& model, int clip, unsigned char) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    if (skinned == nullptr)
        return false;
    skinned->CacheAnimation(static_cast<uint16_t>(clip));
    return true;
}

bool DisableCacheQuaternion(Model& model, int clip) {
    // The cast only tests the kind of model, since releasing is a call of the base class; caching
    // above needs the skinned pointer itself.
    if (dynamic_cast<ModelSkeletal*>(&model) == nullptr)
        return false;
    model.ReleaseCachedAnimation(static_cast<uint16_t>(clip));
    return true;
}

void CacheAnimation(Model& model, const char* name, int level) { model.PreloadAnimation(name, level); }
void ClearAnimation(Model& model) { model.ClearLoadedAnimations(); }

PyObject* GetBoneTransInfo(Model& model, PyObject* anim, PyObject* boneArgument, float time, unsigned char flag) {
    uint16_t index = kCurrent;
    // An animation of another type, a Python long included, counts as not found: this query
    // answers None where others raise.
    const bool found = (PyInt_Check(anim) || PyString_Check(anim)) && FindAnimQuietly(model, anim, index);
    // Starts as no bone, so an argument that is neither a string nor an int falls to the range
    // check below.
    uint32_t bone = kNoBone;
    // The unsigned casts let one comparison catch negative results as well: from a name -1 becomes
    // 65535, from an int 4294967295, and both lie above the limit of 255.
    if (PyString_Check(boneArgument))
        bone = static_cast<uint16_t>(model.FindBone(PyString_AsString(boneArgument)));
    else if (PyInt_Check(boneArgument))
        bone = static_cast<uint32_t>(PyInt_AsLong(boneArgument));
    Matrix matrix = Matrix::Zero();
    // The tests run from left to right, so the model is asked only when the animation was found
    // and the bone is below the limit. Its own refusal ends in None as well.
    if (!found || bone >= kNoBone ||
        !model.GetBoneTransInfo(index, static_cast<uint16_t>(bone), time, matrix, flag != 0))
        Py_RETURN_NONE;
    return NewScriptMatrix(matrix);
}

// The bone of a frame query: TypeError "Invalid bone !" for none, ValueError past the bones.
int32_t FrameBone(Model& model, PyObject* argument) {
    // The check may have raised already, for instance for an index past the bones, and that error
    // is kept. Only a negative result without one gets the TypeError, so callers can take any
    // negative bone as "error set" and return null.
    const int32_t bone = CheckedBoneIndex(model, argument);
    if (bone < 0 && !PyErr_Occurred())
        PyErr_SetString(PyExc_TypeError, "Invalid bone !");
    return bone;
}

// The animation is a plain index here, narrowed to 16 bits and handed on; names are not accepted,
// in contrast to the selector-based calls.
PyObject* GetBonePosByAnimFrame(Model& model, PyObject* boneArgument, int anim, float time) {
    const int32_t bone = FrameBone(model, boneArgument);
    if (bone < 0)
        return nullptr;
    Vector3 position;
    model.GetBonePosByAnimFrame(static_cast<uint16_t>(bone), static_cast<uint16_t>(anim), time, position);
    return NewScriptVector(position);
}

PyObject* GetBoneMatrixByAnimFrame(Model& model, PyObject* boneArgument, int anim, float time) {
    const int32_t bone = FrameBone(model, boneArgument);
    if (bone < 0)
        return nullptr;
    // Starts as the identity, which is what the script receives should the model leave the matrix
    // unwritten.
    Matrix matrix = Matrix::Identity();
    model.GetBoneMatrixByAnimFrame(static_cast<uint16_t>(bone), static_cast<uint16_t>(anim), time, matrix);
    return NewScriptMatrix(matrix);
}

PyObject* GetCurAnimName(Model& model) {
    const uint16_t index = model.GetCurAnimIndex(kSkeletal);
    // The index is tested first, so the "none" value is not used for a name lookup. A null name
    // gives None too, as PyString_FromString must not be given null.
    const char* name = index != kCurrent ? model.GetAnimName(index) : nullptr;
    if (name == nullptr)
        Py_RETURN_NONE;
    return PyString_FromString(name);
}

// The getters below pass kCurrent on each read, so the properties follow whichever animation is
// current at that moment.
double GetAnimTime(Model& model) { return model.GetAnimTime(kCurrent, kSkeletal); }
double GetAnimRate(Model& model) { return model.GetAnimRate(kCurrent, kSkeletal); }
bool GetIsPlaying(Model& model) { return model.IsPlaying(kCurrent, kSkeletal); }
bool GetIsAnimAtEnd(Model& model) { return model.IsAnimAtEnd(kCurrent, kSkeletal); }
double GetAddAnimTime(Model& model) { return model.GetAddAnimTime(); }

// The current animation's time or rate from a number.
template <void (Model::*Set)(float, uint16_t, int32_t)>
bool SetCurrent(Model& model, PyObject* value) {
    // Converted before the model is touched, so a failed conversion leaves the animation as it
    // was. The value -1.0 is also a legal number: assigning -1.0 goes through, while a string
    // leaves an error pending and returns false.
    const double number = PyFloat_AsDouble(value);
    if (number == -1.0 && PyErr_Occurred())
        return false;
    (model.*Set)(static_cast<float>(number), kCurrent, kSkeletal);
    return true;
}

bool SetRootMotionType(Model& model, PyObject* value) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    // The model is judged before the value, so a static model raises whatever is assigned.
    if (skinned == nullptr) {
        PyErr_SetString(PyExc_TypeError, "root motion type can only be applied on skeletal model!");
        return false;
    }
    const long mode = PyInt_AsLong(value);
    // The pending error separates a failed conversion from a mode of -1, which is passed on.
    if (mode == -1 && PyErr_Occurred())
        return false;
    skinned->SetRootMotionType(static_cast<int16_t>(mode));
    return true;
}

// Defaults follow the function in the order of the units behind the bar: "O|fififb" has six,
// filled by -1.0, 16, 0.0, 2, 1.0 and 1, with Real carrying the floats. A changed format needs its
// defaults and the function's parameters changed along with it. A nullptr default is how functions
// recognise an absent object, as distinct from None.
PyMethodDef g_methods[] = {
    TargetFunction<"play_animation", "O|fififb", ModelOwner, &PlayAnimation, Real(-1.0f), 16, Real(0.0f), 2, Real(1.0f),
                   1>(
        "play_animation(anim, transit_time=-1.0, transit_type=TRANSIT_TYPE_DEFAULT, init_time=0.0, "
        "loop=PLAY_FLAG_DEF_LOOP, speed_rate=1.0, async=True) -> bool; False for a name the model lacks."),
    TargetFunction<"play_animation_add", "O|ffii", ModelOwner, &PlayAnimationAdd, Real(0.0f), Real(1.0f), 2, 1>(
        "play_animation_add(anim, init_time=0.0, speed_rate=1.0, loop=2, add_type=1): an additive animation; "
        "add_type 1 adds, 2 subtracts."),
    TargetFunction<"stop_animation_add", "|O", ModelOwner, &StopAnimationAdd, nullptr>(
        "stop_animation_add(anim=None): the current additive animation for None."),
    TargetFunction<"play_anim_group", "O|fifi", ModelOwner, &PlayAnimGroup, Real(-1.0f), 16, Real(1.0f), 0>(
        "play_anim_group(group, transit_time=-1.0, transit_type=16, speed_rate=1.0, add_anim_type=0): a group of "
        "the file by name, or a list of (anim, priority, weight, init_time, sync_to[, loop[, rate]])."),
    TargetFunction<"play_animation_attach", "OO|OOfbff", ModelOwner, &PlayAnimationAttach, nullptr, nullptr,
                   Real(150.0f), 1, Real(-1.0f), Real(1.0f)>(
        "play_animation_attach(anim, bone, except_bone=None, layer=None, fade_time=150.0, is_loop=True, "
        "attach_time=-1.0, smooth_factor=1.0): plays on the bone's sub-tree in layer 0 to 2."),
    UnparsedTargetFunction<"stop_animation_attach", ModelOwner, &StopAnimationAttach>(
        "stop_animation_attach(): stops the attached animation of layer 0."),
    TargetFunction<"play_anim_seq", "s", ModelOwner, &PlayAnimSeq>("play_anim_seq(name) -> bool"),
    TargetFunction<"stop_animation", "|O", ModelOwner, &StopAnimation, nullptr>(
        "stop_animation(anim=None): the current animation for None."),
    TargetFunction<"get_accum_matrix", "|O", ModelOwner, &GetAccumMatrix, nullptr>(
        "get_accum_matrix(anim=None) -> math3d.matrix: the root's motion over one cycle; None."),
    TargetFunction<"set_vertices_update_interval", "f", ModelOwner, &SetVerticesUpdateInterval>(
        "set_vertices_update_interval(interval): seconds between the skinned model's animation updates."),
    TargetFunction<"get_bone_trans_info", "OOf|b", ModelOwner, &GetBoneTransInfo, 1>(
        "get_bone_trans_info(anim, bone, time, flag=True) -> math3d.matrix: the bone's record at the time, "
        "relative to its parent (flag) or in the model's space; None."),
    TargetFunction<"get_anim_length", "|O", ModelOwner, &GetAnimLength, nullptr>(
        "get_anim_length(anim): milliseconds; the current animation without an argument."),
    UnparsedTargetFunction<"get_anim_names", ModelOwner, &Names<&AnimCount, &AnimName>>(
        "get_anim_names(): the animations' names."),
    UnparsedTargetFunction<"get_animgroup_names", ModelOwner, &Names<&GroupCount, &GroupName>>(
        "get_animgroup_names(): the animation groups' names."),
    UnparsedTargetFunction<"get_animsegment_names", ModelOwner, &Names<&SegmentCount, &SegmentName>>(
        "get_animsegment_names(): the animation segments' names."),
    TargetFunction<"has_anim", "|O", ModelOwner, &HasAnim, nullptr>("has_anim(anim) -> bool"),
    UnparsedTargetFunction<"get_animator", ModelOwner, &GetAnimator>("get_animator(): the skinned model's Animator."),
    TargetFunction<"enable_cache_quaternion", "i|b", ModelOwner, &EnableCacheQuaternion, 0>(
        "enable_cache_quaternion(anim_id, flag=False): caches the animation's poses; False for a static model."),
    TargetFunction<"disable_cache_quaternion", "i", ModelOwner, &DisableCacheQuaternion>(
        "disable_cache_quaternion(anim_id)"),
    TargetFunction<"cache_animation", "si", ModelOwner, &CacheAnimation>(
        "cache_animation(anim_name, flag): CACHE_ANIM_NONE, CACHE_ANIM_ALWAYS or CACHE_ANIM_UNTIL_USED."),
    UnparsedTargetFunction<"clear_animation", ModelOwner, &ClearAnimation>(
        "clear_animation(): the animations' keys may go again."),
    TargetFunction<"get_bone_pos_by_anim_frame", "Oif", ModelOwner, &GetBonePosByAnimFrame>(
        "get_bone_pos_by_anim_frame(bone, anim_idx, anim_time) -> math3d.vector in the world."),
    TargetFunction<"get_bone_matrix_by_anim_frame", "Oif", ModelOwner, &GetBoneMatrixByAnimFrame>(
        "get_bone_matrix_by_anim_frame(bone, anim_idx, anim_time) -> math3d.matrix in the world."),
    kEndOfTable,
};

// Each row gives the getter, then the setter. Rows without a setter can only be read, and the null
// getter of root_motion_type makes it write only. One SetCurrent template serves both the time and
// the rate.
PyGetSetDef g_properties[] = {
    TargetProperty<"cur_anim_name", ModelOwner, &GetCurAnimName>("cur_anim_name (str): None without an animation."),
    TargetProperty<"anim_time", ModelOwner, &GetAnimTime, &SetCurrent<&Model::SetAnimTime>>(
        "anim_time (float): milliseconds."),
    TargetProperty<"anim_rate", ModelOwner, &GetAnimRate, &SetCurrent<&Model::SetAnimRate>>(
        "anim_rate (float): 1.0 normal."),
    TargetProperty<"is_playing", ModelOwner, &GetIsPlaying>("is_playing (bool)"),
    TargetProperty<"is_anim_at_end", ModelOwner, &GetIsAnimAtEnd>("is_anim_at_end (bool)"),
    TargetProperty<"add_anim_time", ModelOwner, &GetAddAnimTime>(
        "add_anim_time (float): the additive animation's milliseconds, -1 without one."),
    TargetProperty<"root_motion_type", ModelOwner, nullptr, &SetRootMotionType>(
        "root_motion_type (int, write only): ROOT_MOTION_NO_EXTRACT, _IGNORE, _XZ, _Y or _XYZ."),
    kEndOfProperties,
};

}  // namespace
}  // namespace model_animation

// The table has static storage, so the returned pointer stays valid as long as the program runs.
const PyMethodDef* ModelAnimationMethods() { return model_animation::g_methods; }
const PyGetSetDef* ModelAnimationProperties() { return model_animation::g_properties; }

}  // namespace zubo::world
