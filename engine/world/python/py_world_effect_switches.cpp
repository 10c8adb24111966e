/*
 * Gives scripts the switches, counters and lists of the effect system. The table near the end
 * binds a script name either to a handler written out here or to an instance of the Switch
 * template, which parses one flag and passes it to a small setter. The setters write to two shared
 * stores, the WorldSfxSettings singleton and the world switches, so a change applies to whatever
 * reads those stores next. The path recorder is shared in the same way: one handler starts or
 * stops it and another takes its names out. A handler that fails returns null with the
 * interpreter's error set.
 */
#include <Python.h>

#include <vector>

#include "engine/python/bind/module.h"
#include "engine/world/python/py_world_settings.h"
#include "engine/world/python/script_values.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/python/py_sfx.h"
#include "engine/world/service/world.h"
#include "engine/world/service/world_sfx_settings.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

using python::bind::ParsedFunction;

WorldSfxSettings& Effects() { return WorldSfxSettings::Instance(); }

// A byte where any value but 0 is on.
bool ParseByteFlag(PyObject* args, bool& out) {
    // The "b" format takes an integer from 0 to 255 and raises OverflowError outside that range,
    // so 2 turns a switch on, True counts as 1, and 256 is an error instead of wrapping to 0.
    unsigned char value = 0;
    if (!PyArg_ParseTuple(args, "b", &value))
        return false;
    out = value != 0;
    return true;
}

// The parser and the setter are template arguments, not call arguments, so each pairing becomes
// its own plain function with the signature a PyMethodDef entry needs.
template <bool (*Parse)(PyObject*, bool&), void (*Apply)(bool)>
PyObject* Switch(PyObject*, PyObject* args) {
    bool on = false;
    // The parser must leave an error set when it returns false, because CPython reports a null
    // result without one as a SystemError.
    if (!Parse(args, on))
        return nullptr;
    // Reached only after a successful parse, so a bad argument leaves the switch as it was.
    Apply(on);
    Py_RETURN_NONE;
}

void SetGpuParticle(bool on) { GetWorldSwitches().gpuParticle = on; }
void SetGpuPolyTube(bool on) { GetWorldSwitches().gpuPolyTube = on; }
void SetSfxPostProcess(bool on) { Effects().sfxPostProcess = on; }
void SetSfxEnabled(bool on) { Effects().sfxEnabled = on; }
void SetThirdPersonSfx(bool on) { Effects().thirdPersonSfx = on; }
void SetMergedSfxTexture(bool on) { GetWorldSwitches().useMergedSfxTexture = on; }
void SetSpritesUseRealWorldBias(bool on) { GetWorldSwitches().spritesUseRealWorldBias = on; }

// Skinned models pass their rate on to the children they play with.
void SetInheritSpeedRate(bool on) { GetWorldSwitches().inheritSpeedRate = on; }

PyObject* SetSfxRenderEnable(PyObject*, PyObject* args) {
    // The parser does not touch the variable when the optional argument is left out, so this 1 is
    // the script-side default: a call without arguments turns drawing on.
    unsigned char on = 1;
    if (!PyArg_ParseTuple(args, "|b", &on))
        return nullptr;
    World::Instance().SetEffectRenderEnable(on != 0);
    Py_RETURN_NONE;
}

PyObject* GetTotalParticleNum(PyObject*, PyObject*) { return PyInt_FromLong(World::Instance().GetTotalParticleNum()); }

PyObject* SetSfxTextureFlipGpu(PyObject* context, PyObject* args) {
    unsigned char on = 1;
    if (!PyArg_ParseTuple(args, "|b", &on)) {
        // The parser's own message is dropped and the module's common parse error raised in its
        // place. The first argument, which the other handlers here ignore, tells which module's
        // error to raise.
        PyErr_Clear();
        return python::bind::RaiseModuleError(context);
    }
    GetWorldSwitches().sfxTextureFlipGpu = on != 0;
    Py_RETURN_NONE;
}

PyObject* SetSfxCache(PyObject*, PyObject* args) {
    unsigned int capacity = 0;
    if (!PyArg_ParseTuple(args, "I", &capacity))
        return nullptr;
    // A capacity of 0 is no error: the call returns None and the cache keeps the capacity it had.
    if (capacity > 0)
        SfxCache::Instance().SetCapacity(capacity);
    Py_RETURN_NONE;
}

// Recording starts (or stops) with an empty record.
PyObject* RecordSfxPath(PyObject*, PyObject* args) {
    bool on = false;
    if (!ParseStrictFlag(args, on))
        return nullptr;
    Effects().pathRecord.SetRecording(on);
    Py_RETURN_NONE;
}

// Reading takes the names out, so a second call straight after the first returns an empty tuple
// unless effects were recorded in between.
PyObject* GetSfxPathPlayed(PyObject*, PyObject*) { return NewStringTuple(Effects().pathRecord.TakeNames()); }

PyObject* GetSfxSet(PyObject*, PyObject*) {
    // The list is held in a local so that the tuple's size and the indexed elements come from the
    // same vector. It holds plain pointers and does not own the effects.
    const std::vector<SfxBase*> effects = SfxFactory::Instance().GetLiveEffects();
    return NewTupleOf(effects.size(), [&effects](size_t i) { return WrapSfx(*effects[i]); });
}

PyObject* ReloadSfxTechnique(PyObject*, PyObject*) {
    World::Instance().ReloadSfxTechnique();
    Py_RETURN_NONE;
}

PyMethodDef kEffectSwitchFunctions[] = {
    {"enable_gpu_particle", Switch<ParseStrictFlag, SetGpuParticle>, METH_VARARGS,
     "enable_gpu_particle(on): new particle emitters run on the GPU."},
    {"enable_gpu_polytube", Switch<ParseStrictFlag, SetGpuPolyTube>, METH_VARARGS,
     "enable_gpu_polytube(on): new poly tubes are built on the GPU."},
    {"set_sfx_render_enable", SetSfxRenderEnable, METH_VARARGS, "set_sfx_render_enable(on=1): effects are drawn."},
    {"get_total_particle_num", GetTotalParticleNum, METH_NOARGS, "The particles the last update moved."},
    {"set_sprites_use_real_world_bias", Switch<ParseByteFlag, SetSpritesUseRealWorldBias>, METH_VARARGS,
     "set_sprites_use_real_world_bias(on): sprites take the world's own bias."},
    {"enable_sfx_post_process", Switch<ParseByteFlag, SetSfxPostProcess>, METH_VARARGS,
     "enable_sfx_post_process(on): effects go through post-processing by default."},
    {"enable_sfx", Switch<ParseByteFlag, SetSfxEnabled>, METH_VARARGS, "enable_sfx(on): effects show at all."},
    {"enable_3rd_person_sfx", Switch<ParseByteFlag, SetThirdPersonSfx>, METH_VARARGS,
     "enable_3rd_person_sfx(on): other players' effects show."},
    {"enable_inherit_speed_rate", Switch<ParseByteFlag, SetInheritSpeedRate>, METH_VARARGS,
     "enable_inherit_speed_rate(on): children play at their parent's speed rate."},
    {"set_sfx_texture_flip_gpu", SetSfxTextureFlipGpu, METH_VARARGS,
     "set_sfx_texture_flip_gpu(on=1): effect textures flip as the GPU expects."},
    {"set_use_merged_sfx_texture", Switch<ParseStrictFlag, SetMergedSfxTexture>, METH_VARARGS,
     "set_use_merged_sfx_texture(on): effects read their textures from the merged atlas."},
    {"set_sfx_cache", SetSfxCache, METH_VARARGS, "set_sfx_cache(n): the effect cache keeps n effects (n > 0)."},
    {"record_sfx_path", RecordSfxPath, METH_VARARGS,
     "record_sfx_path(on): records the paths of played effects, from an empty record."},
    {"get_sfx_path_played", GetSfxPathPlayed, METH_NOARGS,
     "The recorded effect paths in playing order; the record is emptied."},
    {"get_sfx_set", GetSfxSet, METH_NOARGS, "Every live effect of the effect factory as its world.sfx."},
    {"reload_sfx_technique", ReloadSfxTechnique, METH_NOARGS,
     "The effects' shared techniques are taken again (not while the effect cache keeps effects)."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Hands out the file-local table by pointer only; the null entry at its end is what tells a reader
// where it stops.
const PyMethodDef* WorldEffectSwitchFunctions() { return kEffectSwitchFunctions; }

}  // namespace zubo::world
