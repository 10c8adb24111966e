// world.model: the effects and sounds scripts tie to a skinned model's animation keys (script
// triggers), the kinds of animation trigger the model ignores and the pause of its attached sounds.
#include <Python.h>

#include <cstdint>
#include <set>

#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/model_anim_selector.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_model.h"
#include "engine/world/model_objects/anim_event_dispatch.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/model_objects/trigger_ex.h"

namespace zubo::world {
namespace model_triggers {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::UnparsedTargetFunction;

// Default of the last argument of play_sfx_on_trigger, shown in its help text as
// INHERIT_TRANSFORM; the sound rows have no such argument and pass 0.
constexpr int kInheritTransform = 7;

// The rows that need a skinned model find it before they read their arguments.
struct SkinnedOwner {
    using Native = ModelSkeletal;
    static constexpr bool kFindFirst = true;
    static ModelSkeletal* Find(PyObject* self) {
        Model* model = GuardedModel(self);
        // GuardedModel has already raised for a model that is gone, so null goes straight back and
        // its message is kept.
        if (model == nullptr)
            return nullptr;
        // A model of another kind fails the cast, and a skinned one may still have no animation
        // component. Both end in the same error, so the SkinnedOwner functions below use
        // GetAnimEvents without a check of their own.
        auto* skinned = dynamic_cast<ModelSkeletal*>(model);
        if (skinned == nullptr || skinned->GetAnimation() == nullptr) {
            PyErr_Format(PyExc_RuntimeError, "Model %s does not have skeletal animation!",
                         model->GetFilename().c_str());
            return nullptr;
        }
        return skinned;
    }
};

// A socket argument; a rejected one (its warning logged) is no socket.
uint16_t SocketArgument(ModelSkeletal& model, PyObject* socket) {
    // Null is an argument left out and None one passed on purpose; neither reaches the resolver,
    // so neither logs a warning.
    if (socket == nullptr || socket == Py_None)
        return AnimEventDispatch::kNoBone;
    const int32_t index = ResolveSocketArg(model, socket);
    return index < 0 ? AnimEventDispatch::kNoBone : static_cast<uint16_t>(index);
}

bool PlaySfxOnTrigger(ModelSkeletal& model, const char* path, PyObject* animation, const char* trigger,
                      PyObject* socket, int flag, int inherit) {
    uint16_t index = 0;
    // An animation that is not found gives the script False, not an exception.
    if (!FindAnimQuietly(model, animation, index))
        return false;
    // Resolved only after the animation is found. A rejected socket does not stop the call: the
    // effect is still registered, with no bone.
    const uint16_t at = SocketArgument(model, socket);
    // Whatever the script passes, the kSound bit is dropped and kSpawn is set, so the entry is
    // stored as an effect: flag 0 and flag kSound both end as kSpawn alone, and other bits pass
    // through.
    const uint32_t flags = (static_cast<uint32_t>(flag) & ~TriggerEx::kSound) | TriggerEx::kSpawn;
    return model.GetAnimEvents().AddEventEffect(path, index, trigger, at, flags, static_cast<uint32_t>(inherit));
}

bool PlaySoundOnTrigger(ModelSkeletal& model, const char* name, PyObject* animation, const char* trigger, int flag) {
    uint16_t index = 0;
    if (!FindAnimQuietly(model, animation, index))
        return false;
    // The mirror of the effect's rule: kSpawn is dropped and kSound set, so the two calls can't
    // register each other's kind.
    const uint32_t flags = (static_cast<uint32_t>(flag) & ~TriggerEx::kSpawn) | TriggerEx::kSound;
    return model.GetAnimEvents().AddEventEffect(name, index, trigger, AnimEventDispatch::kNoBone, flags, 0);
}

PyObject* ClearTrigger(ModelSkeletal& model, PyObject* animation, PyObject* trigger, PyObject* socket) {
    // The row's format takes any object here, so the type is checked by hand, and before the
    // lookup: a number as trigger raises even when the animation is missing.
    if (trigger != Py_None && !PyString_Check(trigger)) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid parameter for trigger");
        return nullptr;
    }
    uint16_t index = 0;
    if (!FindAnimQuietly(model, animation, index))
        Py_RETURN_FALSE;
    // None clears every key of the animation, and every socket.
    const char* key = trigger == Py_None ? nullptr : PyString_AsString(trigger);
    // A socket the model lacks (its warning logged) clears nothing: taken as no socket, it would drop the
    // key's triggers that have none.
    const int32_t at = socket == nullptr || socket == Py_None ? -1 : ResolveSocketArg(model, socket);
    // A negative index has two sources, so the argument itself must be looked at again: None gives
    // -1 and goes on to clear every socket, while an unknown name also comes out negative and
    // stops here.
    if (at < 0 && socket != nullptr && socket != Py_None)
        Py_RETURN_FALSE;
    // The call's outcome is not read: True means that the animation and the socket were accepted,
    // also when the key had no triggers.
    model.GetAnimEvents().ClearEventEffects(index, key, at);
    Py_RETURN_TRUE;
}

// A static model has no triggers to clear.
bool ClearAllTriggers(Model& model) {
    // This row uses ModelOwner, which lets static models through, so the two tests of SkinnedOwner
    // are repeated here without raising.
    if (auto* skinned = dynamic_cast<ModelSkeletal*>(&model); skinned != nullptr && skinned->GetAnimation() != nullptr)
        skinned->GetAnimEvents().ClearAllEventEffects();
    return true;
}

// Every item is checked before anything is stored.
PyObject* SetIgnoredTriggerTypes(Model& model, PyObject* types) {
    // A list raises too. An empty tuple passes and hands the model an empty set.
    if (!PyTuple_Check(types)) {
        PyErr_SetString(PyExc_TypeError, "SetIgnoredTriggerTypes: a tuple is required!");
        return nullptr;
    }
    // Collected in a local set, which folds duplicates and leaves the model untouched when a later
    // item raises.
    std::set<uint16_t> kinds;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(types); ++i) {
        PyObject* item = PyTuple_GET_ITEM(types, i);
        if (!PyInt_Check(item) && !PyLong_Check(item)) {
            PyErr_SetString(PyExc_TypeError, "SetIgnoredTriggerTypes: an ANIM_TRIGGER_TYPE is required!");
            return nullptr;
        }
        // The mask conversion does not raise for large or negative numbers, and only the low byte
        // is kept: 257 is stored as 1 and -1 as 255.
        kinds.insert(static_cast<uint16_t>(PyInt_AsUnsignedLongMask(item) & 0xFF));
    }
    // For a static model the tuple is still checked, then nothing is stored and the script gets
    // None as usual.
    if (auto* skinned = dynamic_cast<ModelSkeletal*>(&model))
        skinned->SetIgnoredTriggerKinds(kinds);
    Py_RETURN_NONE;
}

void PauseSound(ModelSkeletal& model, unsigned char paused) { model.GetAnimEvents().PauseSounds(paused != 0); }

// The values after each function are the defaults of the format units behind the bar, in order:
// "sOs|Oii" takes nullptr, 0 and kInheritTransform. The owner decides what a static model gets: an
// error with SkinnedOwner, a call with ModelOwner.
PyMethodDef g_methods[] = {
    TargetFunction<"play_sfx_on_trigger", "sOs|Oii", SkinnedOwner, &PlaySfxOnTrigger, nullptr, 0, kInheritTransform>(
        "play_sfx_on_trigger(sfx_filename, anim, trigger, socket=None, flag=0, inherit_prs=INHERIT_TRANSFORM) -> "
        "bool: plays the effect when the animation's key fires; one animation, key and socket keep one trigger."),
    TargetFunction<"play_sound_on_trigger", "sOs|i", SkinnedOwner, &PlaySoundOnTrigger, 0>(
        "play_sound_on_trigger(audio_event_name, anim, trigger, flag=0) -> bool: plays the sound event when the "
        "animation's key fires."),
    TargetFunction<"clear_trigger", "OO|O", SkinnedOwner, &ClearTrigger, nullptr>(
        "clear_trigger(anim, trigger, socket=None) -> bool: drops the script triggers of the key (None: every key) "
        "and socket (None: every socket); False when the animation or the socket is not found."),
    UnparsedTargetFunction<"clear_all_triggers", ModelOwner, &ClearAllTriggers>(
        "clear_all_triggers() -> True: drops every script trigger and what it plays."),
    TargetFunction<"set_ignored_trigger_types", "O", ModelOwner, &SetIgnoredTriggerTypes>(
        "set_ignored_trigger_types(types): the tuple of animation trigger kinds the model does not fire."),
    TargetFunction<"pause_sound", "b", SkinnedOwner, &PauseSound>(
        "pause_sound(paused): pauses or resumes the sounds attached to the model."),
    kEndOfTable,
};

}  // namespace
}  // namespace model_triggers

const PyMethodDef* ModelAnimEventMethods() { return model_triggers::g_methods; }

}  // namespace zubo::world
