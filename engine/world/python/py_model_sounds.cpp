// world.model: the model's sounds (its own looping sound, the settings its attached sounds play by,
// its sound object ids and volume) and the settings of its attached effects.
#include <Python.h>

#include <cstdint>

#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/py_model.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace model_sounds {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

// The bits of the diff-audio mask.
constexpr uint16_t kIsPlayer = 1;
// Each flag is its own power of two, so any combination fits one mask: player and distinguish
// together give 1 | 2 = 3, and all three give 7.
constexpr uint16_t kDistinguish = 2;
constexpr uint16_t kOnlyPlay = 4;

// The functions down to the tables are thin adapters. The binding templates find the model and
// read the arguments, so each adapter gets a live Model reference and only converts types.
void PlayModelSound(Model& model, const char* path) { model.PlayModelSound(path); }
void StopModelSound(Model& model) { model.StopModelSound(); }

// Returning true hands True to the script, as the table's text promises. Scripts may test that
// result, so turning this into a void function would change what they see.
bool SetAudioDistance(Model& model, float distance) {
    model.SetAudioDistance(distance);
    return true;
}

// The "b" format delivers a byte rather than a bool, so the switch is compared with zero: 1 and
// 200 both turn it on.
bool SetAudioUseBonePos(Model& model, unsigned char on) {
    model.SetAudioUseBonePos(on != 0);
    return true;
}

bool SetDiffAudioTag(Model& model, unsigned char distinguish, unsigned char isPlayer, unsigned char onlyPlay) {
    // The script's argument order differs from the bit order: distinguish comes first but is bit
    // 1, while is_player is bit 0. A call with (1, 0, 1) therefore gives 2 | 4 = 6.
    model.SetDiffAudioTag(static_cast<uint16_t>((distinguish != 0 ? kDistinguish : 0) |
                                                (isPlayer != 0 ? kIsPlayer : 0) | (onlyPlay != 0 ? kOnlyPlay : 0)));
    return true;
}

void SetAudioReplaceByIndex(Model& model, int index, unsigned char enable) {
    model.SetAudioReplaceIndex(index, enable != 0);
}

void SetFirstPerson(Model& model, unsigned char on) { model.SetFirstPerson(on != 0); }

// Both ids are signed 32-bit values the scripts see as long integers.
PyObject* GetUniqueId(Model& model) { return PyLong_FromLong(static_cast<int32_t>(model.GetUniqueId())); }
// PyLong_FromLong makes a long even for small numbers, where PyInt_FromLong would make a plain
// int. An id with its top bit set shows as negative: 0xFFFFFFFF reads as -1.
PyObject* GetWwiseObjId(Model& model) { return PyLong_FromLong(model.GetWwiseObjId()); }

bool SetWwiseObjId(Model& model, int id) {
    model.SetWwiseObjId(id);
    return true;
}

void SetSfxLevel(Model& model, int level) { model.SetSfxLevel(level); }
void SetStaticSfxShake(Model& model, unsigned char on) { model.SetStaticSfxShake(on != 0); }

double GetVolume(Model& model) { return model.GetVolume(); }

// Takes the raw Python object because the conversion can fail. False tells the property binding
// that an error is already set.
bool SetVolume(Model& model, PyObject* value) {
    const double volume = PyFloat_AsDouble(value);
    // PyFloat_AsDouble returns -1.0 on failure, but -1.0 is also a number a script can pass, so
    // only the pending error tells the two apart.
    if (volume == -1.0 && PyErr_Occurred())
        return false;
    model.SetVolume(static_cast<float>(volume));
    return true;
}

// Each format string must agree with the parameters of its adapter after the Model: "ib" feeds an
// int and an unsigned char. The unparsed entries take no arguments. The closing entry marks the
// end and has to stay last.
PyMethodDef g_methods[] = {
    TargetFunction<"play_model_sound", "s", ModelOwner, &PlayModelSound>(
        "play_model_sound(path): a looping sound event that follows the model."),
    UnparsedTargetFunction<"stop_model_sound", ModelOwner, &StopModelSound>("stop_model_sound()"),
    TargetFunction<"set_audio_dis", "f", ModelOwner, &SetAudioDistance>(
        "set_audio_dis(distance) -> True: the play distance of the model's attached sounds."),
    TargetFunction<"set_audio_use_bone_pos", "b", ModelOwner, &SetAudioUseBonePos>(
        "set_audio_use_bone_pos(enable) -> True: attached sounds play at their bone."),
    TargetFunction<"set_diff_audio_tag", "bb|b", ModelOwner, &SetDiffAudioTag, 0, 0, 0>(
        "set_diff_audio_tag(distinguish, is_player, only_play=False) -> True: whether first- and third-person "
        "sounds are told apart, whether the model is the player and whether only the player's sounds play."),
    TargetFunction<"set_audio_replace_by_idx", "ib", ModelOwner, &SetAudioReplaceByIndex>(
        "set_audio_replace_by_idx(index, enable): the sound replacement the model's triggers use."),
    TargetFunction<"set_first_person", "b", ModelOwner, &SetFirstPerson>("set_first_person(first_person)"),
    UnparsedTargetFunction<"get_unique_id", ModelOwner, &GetUniqueId>(
        "get_unique_id() -> long: the model's unique id, usable as its sound object id."),
    UnparsedTargetFunction<"get_wwise_obj_id", ModelOwner, &GetWwiseObjId>("get_wwise_obj_id() -> long"),
    TargetFunction<"set_wwise_obj_id", "i", ModelOwner, &SetWwiseObjId>("set_wwise_obj_id(id) -> True"),
    TargetFunction<"set_sfx_level", "i", ModelOwner, &SetSfxLevel>(
        "set_sfx_level(level): the effect level of the model's effects."),
    TargetFunction<"set_static_sfx_shake", "b", ModelOwner, &SetStaticSfxShake>(
        "set_static_sfx_shake(shake): whether the model's static effects shake the screen."),
    kEndOfTable,
};

PyGetSetDef g_properties[] = {
    TargetProperty<"volume", ModelOwner, &GetVolume, &SetVolume>(
        "The volume of the effects and sounds attached to the model and of its script triggers."),
    kEndOfProperties,
};

}  // namespace
}  // namespace model_sounds

// The tables have static storage, so the returned pointers stay good for the life of the process.
const PyMethodDef* ModelSoundMethods() { return model_sounds::g_methods; }
const PyGetSetDef* ModelSoundProperties() { return model_sounds::g_properties; }

}  // namespace zubo::world
