// world.sfx: playing, states, members, particles, sound and post-process switches, and the leading
// effects' end point on a model's socket or bone.
#include <Python.h>

#include "engine/python/bind/parsed_call.h"
#include "engine/python/shared_object_type.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_sfx.h"
#include "engine/world/python/sfx_members.h"
#include "engine/utils/log_front.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/sfx/sfx_file_data.h"

namespace zubo::world {

// Null has two meanings here, and callers tell them apart with PyErr_Occurred(): with an error set
// the key was unusable, without one there is no such member, which is also the answer for an
// effect that is not a group.
SfxBase* FindSubSfx(SfxBase& effect, PyObject* argument) {
    if (PyInt_Check(argument) || PyLong_Check(argument)) {
        const long index = PyInt_AsLong(argument);
        // PyInt_AsLong returns -1 both for the number -1 and on failure, such as a long too big
        // for C, so the error state has to decide. A real -1 goes on and is turned away by the
        // index >= 0 test, before the cast would make it 4294967295.
        if (index == -1 && PyErr_Occurred())
            return nullptr;
        FxGroup* group = AsGroup(effect);
        return group != nullptr && index >= 0 ? group->GetSubFx(static_cast<uint32_t>(index)) : nullptr;
    }
    if (PyString_Check(argument)) {
        FxGroup* group = AsGroup(effect);
        return group != nullptr ? group->FindSubFx(PyString_AsString(argument)) : nullptr;
    }
    PyErr_SetString(PyExc_TypeError, "an int or string is required!");
    return nullptr;
}

namespace sfx_methods {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::UnparsedTargetFunction;

constexpr const char* kChildNeeded = "a child sfx index or name is needed!";

PyObject* Raise(PyObject* type, const char* text) {
    PyErr_SetString(type, text);
    return nullptr;
}

// The member the one argument names; null with the error raised.
SfxBase* SubOfArguments(PyObject* self, PyObject* args) {
    // Used where a missing member is an error: the state, type, sfx and model getters.
    // GetSubLifeSpan and SetSubBiasOffset call FindSubSfx themselves, because they let a missing
    // member pass.
    SfxBase* effect = GuardedSfx(self);
    if (effect == nullptr)
        return nullptr;
    PyObject* key = nullptr;
    if (!PyArg_ParseTuple(args, "O", &key)) {
        PyErr_SetString(PyExc_TypeError, kChildNeeded);
        return nullptr;
    }
    SfxBase* sub = FindSubSfx(*effect, key);
    // An error FindSubSfx raised itself is kept; the general text is for a valid key that finds
    // nothing, such as index 5 in a group of three.
    if (sub == nullptr && !PyErr_Occurred())
        PyErr_SetString(PyExc_TypeError, "cannot find the child sfx");
    return sub;
}

// Functions that take SfxBase& are called through the table's templates, which find the effect
// through SfxOwner; a destroyed one raises there, so these bodies need no null test.
void Restart(SfxBase& effect) { effect.Restart(); }

// The flag is an unsigned char because the row's format unit "b" stores one; the two must change
// together.
void Shutdown(SfxBase& effect, unsigned char directly) { effect.Shutdown(directly != 0); }

// The name stays in the table, so a script that calls it gets this SystemError and not an
// AttributeError.
PyObject* Render(SfxBase&) { return Raise(PyExc_SystemError, "method removed..."); }

PyObject* GetResObject(SfxBase& effect) {
    FxGroup* group = AsGroup(effect);
    if (group == nullptr)
        return Raise(PyExc_TypeError, "Only FxGroup objects support this method.");
    SfxFileData* data = group->GetFileData();
    if (data == nullptr)
        Py_RETURN_NONE;
    // The new object needs a reference of its own beside the group's. What it holds is accepted by
    // world.sfx as a source.
    data->AddRef();
    return python::NewSharedObject(data);
}

int GetState(SfxBase& effect) { return effect.GetState(); }

void SetState(SfxBase& effect, int state) { effect.SetState(state); }

PyObject* GetSubState(PyObject* self, PyObject* args) {
    SfxBase* sub = SubOfArguments(self, args);
    return sub != nullptr ? PyInt_FromLong(sub->GetState()) : nullptr;
}

int GetType(SfxBase& effect) { return effect.GetSfxType(); }

PyObject* GetSubType(PyObject* self, PyObject* args) {
    SfxBase* sub = SubOfArguments(self, args);
    return sub != nullptr ? PyInt_FromLong(sub->GetSfxType()) : nullptr;
}

// The handle is the member's own, so asking twice while it lives gives the same object. Dropping
// it does not end the member, which stays with its group.
PyObject* GetSubSfx(PyObject* self, PyObject* args) {
    SfxBase* sub = SubOfArguments(self, args);
    return sub != nullptr ? WrapSfx(*sub) : nullptr;
}

PyObject* GetSubModel(PyObject* self, PyObject* args) {
    SfxBase* sub = SubOfArguments(self, args);
    if (sub == nullptr)
        return nullptr;
    Model* model = sub->GetSubModel();
    if (model == nullptr)
        Py_RETURN_NONE;
    return WrapModel(*model);
}

// An effect that is no group counts as having no members: 0, not the TypeError GetResObject
// raises.
int GetSubfxCount(SfxBase& effect) {
    FxGroup* group = AsGroup(effect);
    return group != nullptr ? static_cast<int>(group->GetSubFxCount()) : 0;
}

// A group's particles are its members'.
int GetParticleCount(SfxBase& effect) {
    // Adds up over what ForEachEffect visits: three members with 10, 0 and 25 living particles
    // give 35.
    int count = 0;
    ForEachEffect(effect, [&](SfxBase& one) { count += one.GetParticleCount(); });
    return count;
}

int GetParticleMax(SfxBase& effect) {
    int count = 0;
    ForEachEffect(effect, [&](SfxBase& one) { count += one.GetParticleMax(); });
    return count;
}

PyObject* GetParticleRes(PyObject* self, PyObject* args) {
    SfxBase* effect = GuardedSfx(self);
    if (effect == nullptr)
        return nullptr;
    int index = 0;
    if (!PyArg_ParseTuple(args, "i", &index))
        return Raise(PyExc_TypeError, "a res sfx index is needed!");
    // The index is not counted across the group: with index 2, the visited effects are asked for
    // their own entry 2 in turn, and the first that has one wins.
    SfxBase* found = nullptr;
    ForEachEffect(*effect, [&](SfxBase& one) {
        if (found == nullptr)
            found = one.GetParticleRes(index);
    });
    if (found == nullptr)
        return Raise(PyExc_TypeError, "cannot find the res sfx");
    return WrapSfx(*found);
}

PyObject* GetSubLifeSpan(PyObject* self, PyObject* args) {
    SfxBase* effect = GuardedSfx(self);
    if (effect == nullptr)
        return nullptr;
    PyObject* key = nullptr;
    if (!PyArg_ParseTuple(args, "O", &key))
        return Raise(PyExc_TypeError, kChildNeeded);
    SfxBase* sub = FindSubSfx(*effect, key);
    // Null without an error is an answer here: an unknown name or index gives -1.0, so a script
    // can test for a member without catching an exception. A key of the wrong type still raises.
    if (sub == nullptr && PyErr_Occurred())
        return nullptr;
    return PyFloat_FromDouble(sub != nullptr ? sub->GetLifeSpan() : -1.0);
}

PyObject* SetSubBiasOffset(PyObject* self, PyObject* args) {
    SfxBase* effect = GuardedSfx(self);
    if (effect == nullptr)
        return nullptr;
    PyObject* key = nullptr;
    float offset = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &key, &offset))
        return Raise(PyExc_TypeError, kChildNeeded);
    SfxBase* sub = FindSubSfx(*effect, key);
    if (sub == nullptr && PyErr_Occurred())
        return nullptr;
    // An unknown member is passed over in silence, and the call returns None as on success.
    if (sub != nullptr)
        sub->SetWorldBias(offset);
    Py_RETURN_NONE;
}

void SetCurtimeDirectly(SfxBase& effect, float seconds) { effect.SetCurTimeDirectly(seconds); }

bool IsFacingCaster(SfxBase& effect) { return effect.IsFacingCaster(); }

// Distinguishing first- and third-person sounds, the owner being the player, only the player's playing.
bool SetDiffAudioTag(SfxBase& effect, unsigned char distinguish, unsigned char isPlayer, unsigned char onlyPlay) {
    // The bits do not follow the argument order: is_player is 1, distinguish 2 and only_play 4. So
    // set_diff_audio_tag(1, 1) gives 3, with only_play left at 0, and set_diff_audio_tag(1, 0, 1)
    // gives 6.
    uint16_t mask = 0;
    if (distinguish != 0)
        mask |= 2;
    if (isPlayer != 0)
        mask |= 1;
    if (onlyPlay != 0)
        mask |= 4;
    effect.SetDiffAudioTag(mask);
    return true;
}

void EnablePostProcess(SfxBase& effect, unsigned char on) { effect.EnablePostProcess(on != 0); }

void SetVolume(SfxBase& effect, float volume) { effect.SetVolume(volume); }

void SetFirstPerson(SfxBase& effect, unsigned char on) { effect.SetFirstPerson(on != 0); }

void SetForegroundBypass(SfxBase& effect, unsigned char on) { effect.SetForegroundBypass(on != 0); }

// The model of an end-point attach; null with the error raised.
Model* AttachModel(PyObject* object) {
    // Two failures are kept apart: an object of another type, and a model handle whose model is
    // gone.
    if (!IsModelScript(object)) {
        PyErr_SetString(PyExc_TypeError, "not a model object!");
        return nullptr;
    }
    Model* model = ModelOfScript(object);
    if (model == nullptr)
        PyErr_SetString(PyExc_TypeError, "invalid model object!");
    return model;
}

// The leading members' end on the socket or bone the resolver finds; an index it refuses does nothing.
template <int32_t (*Resolve)(Model&, PyObject*),
          bool (LeadingFxBase::*Attach)(ISfxHostModel*, ISpaceNode*, int32_t, bool)>
PyObject* AttachEnd(SfxBase& effect, PyObject* modelObject, PyObject* target, unsigned char reset) {
    // Resolve and Attach are template arguments, so this one body serves both endpos_attach and
    // endposbone_attach; the rows differ in how the target is looked up and which member function
    // is called.
    Model* model = AttachModel(modelObject);
    if (model == nullptr)
        return nullptr;
    const int32_t index = Resolve(*model, target);
    // 0 is a valid socket or bone index, so just negative results skip the attach.
    if (index >= 0)
        ForEachLeading(effect, [&](LeadingFxBase& leading) {
            (leading.*Attach)(model, model->GetSpaceNode(), index, reset != 0);
        });
    Py_RETURN_NONE;
}

void EndPosDetach(SfxBase& effect) {
    ForEachLeading(effect, [](LeadingFxBase& leading) { leading.EndPosDetach(); });
}

// Unlike render, the two frame calls log a warning and raise nothing, so scripts that still use
// them keep running.
void ClearFrame(SfxBase&) { common::LogWarning("sfx clear_frame is invalid"); }

void AddFrame(SfxBase&, PyObject*) { common::LogWarning("sfx add_frame is invalid"); }

// There are two kinds of row. The template rows state a format that must match the C++ parameters
// after SfxBase&, and a trailing value is the default for the optional one: "OO|b" with 1 makes
// endpos_attach(model, socket) reset the end point. The plain METH_VARARGS rows name functions
// that find the effect and parse the arguments themselves, mostly because their key may be an int
// or a string. kEndOfTable must stay last, because readers of the table stop at the empty entry.
PyMethodDef g_methods[] = {
    UnparsedTargetFunction<"restart", SfxOwner, &Restart>("restart(): plays the effect from its start."),
    TargetFunction<"shutdown", "|b", SfxOwner, &Shutdown, static_cast<unsigned char>(0)>(
        "shutdown(directly = False): stops the effect at once, or lets its content die out."),
    UnparsedTargetFunction<"render", SfxOwner, &Render>("render(): removed; raises SystemError."),
    UnparsedTargetFunction<"get_res_object", SfxOwner, &GetResObject>(
        "get_res_object(): a game3d.shared_object holding a group's effect description."),
    UnparsedTargetFunction<"get_state", SfxOwner, &GetState>("get_state(): one of the FX_STATE_ constants."),
    TargetFunction<"set_state", "i", SfxOwner, &SetState>(
        "set_state(state): FX_STATE_SHUTTINGDOWN or FX_STATE_SHUTDOWN; the other states are not honoured."),
    {"get_sub_state", &GetSubState, METH_VARARGS, "get_sub_state(index or name): the member's state."},
    UnparsedTargetFunction<"get_type", SfxOwner, &GetType>("get_type(): one of the FX_TYPE_ constants."),
    {"get_sub_type", &GetSubType, METH_VARARGS, "get_sub_type(index or name): the member's kind."},
    {"get_sub_sfx", &GetSubSfx, METH_VARARGS, "get_sub_sfx(index or name): the member as a world.sfx."},
    {"get_sub_model", &GetSubModel, METH_VARARGS,
     "get_sub_model(index or name): the world.model a model member shows, or None."},
    UnparsedTargetFunction<"get_subfx_count", SfxOwner, &GetSubfxCount>(
        "get_subfx_count(): the number of the group's members."),
    UnparsedTargetFunction<"get_particle_count", SfxOwner, &GetParticleCount>(
        "get_particle_count(): the living particles."),
    UnparsedTargetFunction<"get_particle_max", SfxOwner, &GetParticleMax>("get_particle_max(): the particle capacity."),
    {"get_particle_res", &GetParticleRes, METH_VARARGS,
     "get_particle_res(index): the effect a particle of that index carries, as a world.sfx."},
    {"get_sub_life_span", &GetSubLifeSpan, METH_VARARGS,
     "get_sub_life_span(index or name): the member's life span; -1.0 without such a member."},
    {"set_sub_bias_offset", &SetSubBiasOffset, METH_VARARGS,
     "set_sub_bias_offset(index or name, offset): the member's world bias offset."},
    TargetFunction<"set_curtime_directly", "f", SfxOwner, &SetCurtimeDirectly>(
        "set_curtime_directly(time): the clock, in seconds, without a step."),
    UnparsedTargetFunction<"is_facing_caster", SfxOwner, &IsFacingCaster>(
        "is_facing_caster(): whether the effect faces its caster."),
    TargetFunction<"set_diff_audio_tag", "bb|b", SfxOwner, &SetDiffAudioTag, static_cast<unsigned char>(0)>(
        "set_diff_audio_tag(distinguish, is_player, only_play = False): which of the sounds play."),
    TargetFunction<"enable_post_process", "|b", SfxOwner, &EnablePostProcess, static_cast<unsigned char>(1)>(
        "enable_post_process(enable = True)."),
    TargetFunction<"set_volume", "f", SfxOwner, &SetVolume>("set_volume(volume): 0 to 1."),
    TargetFunction<"set_first_person", "b", SfxOwner, &SetFirstPerson>("set_first_person(on)."),
    TargetFunction<"set_foreground_bypass", "b", SfxOwner, &SetForegroundBypass>("set_foreground_bypass(on)."),
    TargetFunction<"endpos_attach", "OO|b", SfxOwner, &AttachEnd<&ResolveSocketArg, &LeadingFxBase::EndPosAttach>,
                   static_cast<unsigned char>(1)>(
        "endpos_attach(model, socket, is_reset_endpos = True): the leading members' end point on the socket."),
    TargetFunction<"endposbone_attach", "OO|b", SfxOwner, &AttachEnd<&ResolveBoneArg, &LeadingFxBase::EndPosBoneAttach>,
                   static_cast<unsigned char>(1)>(
        "endposbone_attach(model, bone, is_reset_endpos = True): the leading members' end point on the bone."),
    UnparsedTargetFunction<"endpos_detach", SfxOwner, &EndPosDetach>("endpos_detach(): the end point follows nothing."),
    UnparsedTargetFunction<"clear_frame", SfxOwner, &ClearFrame>("clear_frame(): no longer does anything."),
    UnparsedTargetFunction<"add_frame", SfxOwner, &AddFrame>("add_frame(...): no longer does anything."),
    kEndOfTable,
};

}  // namespace
}  // namespace sfx_methods

// Just one part of the type's table: MethodTable in py_sfx.cpp joins these rows with those of
// SfxEventMethods().
const PyMethodDef* SfxMethods() { return sfx_methods::g_methods; }

}  // namespace zubo::world
