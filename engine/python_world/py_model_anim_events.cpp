// world.model: the effects and sounds scripts register on a skinned model's animation events, and
// the pause of its triggers' sounds.
#include <Python.h>

#include <cstdint>

#include "engine/world/model_objects/anim_event_dispatch.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/python_world/py_model.h"
#include "engine/world/model_objects/trigger_ex.h"
#include "engine/world/anim/animator.h"

namespace zubo::world {
namespace {

// The inherit value play_sfx_on_trigger passes on when the script leaves out bind_type;
// play_sound_on_trigger passes 0 instead.
constexpr uint32_t kDefaultInherit = 7;

// The skinned model behind the handle; null with the error raised for any other model.
ModelSkeletal* SkinnedModel(PyObject* self) {
    Model* model = GuardedModel(self);
    // GuardedModel has already raised the error for a handle whose model is gone, so null goes
    // straight back.
    if (model == nullptr)
        return nullptr;
    auto* skinned = dynamic_cast<ModelSkeletal*>(model);
    // Both checks are needed: the model may be of another class, or a ModelSkeletal that holds no
    // animation. The argument helpers below call through GetAnimation() without testing it, so
    // they may only be given a model that came from here.
    if (skinned == nullptr || skinned->GetAnimation() == nullptr) {
        PyErr_Format(PyExc_Exception, "Model %s does not have skeletal animation!", model->GetFilename().c_str());
        return nullptr;
    }
    return skinned;
}

// An animation by index or name; kNone when the model has no animation of that name.
uint16_t AnimationArgument(ModelSkeletal& model, PyObject* argument) {
    if (PyString_Check(argument))
        return model.GetAnimation()->FindAnimation(PyString_AsString(argument));
    const long index = PyInt_AsLong(argument);
    // PyInt_AsLong returns -1 both for a real -1 and for a failed conversion, so only the pending
    // error tells them apart. It is cleared because the callers take kNone as an ordinary result
    // and return None, which must not happen with an exception still set.
    if (index == -1 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return AnimationComponent::kNone;
    }
    // The range is tested on the long, before narrowing: 70000 cast straight to 16 bits would
    // become 4464 and pick another animation, while here it gives kNone.
    return index >= 0 && index < AnimationComponent::kNone ? static_cast<uint16_t>(index) : AnimationComponent::kNone;
}

// A bone by index or name; none for None, a missing argument or an unknown name.
uint16_t BoneArgument(ModelSkeletal& model, PyObject* argument) {
    // Null arrives when a script omits the optional bone, and from sounds, which carry no bone.
    if (argument == nullptr || argument == Py_None)
        return AnimEventDispatch::kNoBone;
    if (PyString_Check(argument)) {
        const int16_t bone = model.GetAnimation()->GetAnimator().FindBone(PyString_AsString(argument));
        // FindBone's result is signed and negative for an unknown name, so the sign is tested
        // before the cast to unsigned.
        return bone < 0 ? AnimEventDispatch::kNoBone : static_cast<uint16_t>(bone);
    }
    const long index = PyInt_AsLong(argument);
    // No early return is needed: a failed conversion leaves index at -1, which the range test
    // below turns into kNoBone.
    if (index == -1 && PyErr_Occurred() != nullptr)
        PyErr_Clear();
    return index >= 0 && index < AnimEventDispatch::kNoBone ? static_cast<uint16_t>(index) : AnimEventDispatch::kNoBone;
}

// Registers the path with the flags' kind bit set and the other kind's bit cleared; None for an
// animation name the model does not have.
PyObject* Register(PyObject* self, const char* path, PyObject* animation, const char* event, PyObject* bone,
                   uint32_t flags, uint32_t inherit) {
    ModelSkeletal* model = SkinnedModel(self);
    if (model == nullptr)
        return nullptr;
    const uint16_t index = AnimationArgument(*model, animation);
    if (index == AnimationComponent::kNone)
        Py_RETURN_NONE;
    // The script gets AddEventEffect's answer as True or False, so the None returned above for an
    // unknown animation stays distinct from a False.
    return PyBool_FromLong(
        model->GetAnimEvents().AddEventEffect(path, index, event, BoneArgument(*model, bone), flags, inherit));
}

PyObject* PlaySfxOnTrigger(PyObject* self, PyObject* args) {
    const char* path = nullptr;
    PyObject* animation = nullptr;
    const char* event = nullptr;
    PyObject* bone = nullptr;
    int flags = 0;
    int inherit = kDefaultInherit;
    if (!PyArg_ParseTuple(args, "sOs|Oii", &path, &animation, &event, &bone, &flags, &inherit))
        return nullptr;
    // With flags=0 this gives kSpawn alone. A script that also passes the kSound bit has it
    // removed, so one registration is never both kinds.
    return Register(self, path, animation, event, bone,
                    (static_cast<uint32_t>(flags) | TriggerEx::kSpawn) & ~TriggerEx::kSound,
                    static_cast<uint32_t>(inherit));
}

PyObject* PlaySoundOnTrigger(PyObject* self, PyObject* args) {
    const char* path = nullptr;
    PyObject* animation = nullptr;
    const char* event = nullptr;
    int flags = 0;
    if (!PyArg_ParseTuple(args, "sOs|i", &path, &animation, &event, &flags))
        return nullptr;
    // The mirror of PlaySfxOnTrigger: kSound is forced on and kSpawn off. The null bone becomes
    // kNoBone in BoneArgument.
    return Register(self, path, animation, event, nullptr,
                    (static_cast<uint32_t>(flags) | TriggerEx::kSound) & ~TriggerEx::kSpawn, 0);
}

PyObject* ClearTrigger(PyObject* self, PyObject* args) {
    PyObject* animation = nullptr;
    // These defaults survive when the script gives only the animation: the empty event and the
    // null bone widen the clearing.
    const char* event = "";
    PyObject* bone = nullptr;
    if (!PyArg_ParseTuple(args, "O|sO", &animation, &event, &bone))
        return nullptr;
    ModelSkeletal* model = SkinnedModel(self);
    if (model == nullptr)
        return nullptr;
    const uint16_t index = AnimationArgument(*model, animation);
    if (index != AnimationComponent::kNone) {
        const uint16_t which = BoneArgument(*model, bone);
        // kNoBone is turned into -1, the value for every bone, while a bone such as 12 is passed
        // as 12. No kind is passed, so the call does not tell effects from sounds.
        model->GetAnimEvents().ClearEventEffects(index, event, which == AnimEventDispatch::kNoBone ? -1 : which);
    }
    Py_RETURN_NONE;
}

PyObject* ClearAllTriggers(PyObject* self, PyObject*) {
    ModelSkeletal* model = SkinnedModel(self);
    if (model == nullptr)
        return nullptr;
    model->GetAnimEvents().ClearAllEventEffects();
    Py_RETURN_NONE;
}

PyObject* PauseSound(PyObject* self, PyObject* args) {
    PyObject* paused = nullptr;
    if (!PyArg_ParseTuple(args, "O", &paused))
        return nullptr;
    ModelSkeletal* model = SkinnedModel(self);
    if (model == nullptr)
        return nullptr;
    model->GetAnimEvents().PauseSounds(PyObject_IsTrue(paused) == 1);
    Py_RETURN_NONE;
}

// The METH_ flag of an entry must match its function's use of args: ClearAllTriggers ignores its
// second parameter and is METH_NOARGS, the others parse a tuple. The empty entry marks the end for
// whoever walks the table.
const PyMethodDef kModelAnimEventMethods[] = {
    {"play_sfx_on_trigger", PlaySfxOnTrigger, METH_VARARGS,
     "play_sfx_on_trigger(path, anim, event, bone=None, flags=0, bind_type=7): plays the effect when the "
     "animation's event fires; a second call for the same animation, event and bone replaces the first."},
    {"play_sound_on_trigger", PlaySoundOnTrigger, METH_VARARGS,
     "play_sound_on_trigger(path, anim, event, flags=0): plays the sound event when the animation's event fires."},
    {"clear_trigger", ClearTrigger, METH_VARARGS,
     "clear_trigger(anim, event='', bone=None): drops the effects registered on the event (every event when "
     "empty; every bone when None)."},
    {"clear_all_triggers", ClearAllTriggers, METH_NOARGS, "clear_all_triggers(): drops every registered effect."},
    {"pause_sound", PauseSound, METH_VARARGS, "pause_sound(paused): pauses or resumes the triggers' speakers."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* ModelAnimEventMethods() { return kModelAnimEventMethods; }

}  // namespace zubo::world
