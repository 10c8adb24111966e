/*
 * Gives scripts the animation side of the world: skinning switches, animation loading, frame
 * skipping, audio replacement and a query for running animation trees. A call parses its arguments
 * first and then writes to the object that holds the setting, such as the model factory, the world
 * switches, the mesh data manager or the game, so a failed parse changes nothing. No setting is
 * stored here. The interpreter finds the functions through one method table, which is handed out
 * as a plain pointer at the end.
 */
#include <Python.h>

#include <string>
#include <vector>

#include "engine/game/i_game.h"
#include "engine/python/bind/module.h"
#include "engine/utils/hashing.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_world_settings.h"
#include "engine/world/python/scene_object_lists.h"
#include "engine/world/python/script_values.h"
#include "engine/world/anim/anim_loading.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animation_tree_loader.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/audio_replacement.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

using python::bind::ParsedFunction;

// A name record holds 31 characters and its end.
constexpr size_t kLongestAnimName = 31;

// Only the object True switches it on. Any other value, even 1, counts as off and raises nothing,
// because the argument is compared by identity and not by its truth value.
PyObject* EnableGpuSkin(PyObject*, PyObject* args) {
    PyObject* on = nullptr;
    if (!PyArg_ParseTuple(args, "O", &on))
        return nullptr;
    ModelFactory::Instance().SetGpuSkinning(on == Py_True);
    Py_RETURN_NONE;
}

// Reads the factory's switch alone. What set_force_disable_gpu_skin was given goes to the mesh
// data manager and is not consulted, so True here does not mean that a model is skinned on the
// GPU.
PyObject* IsGpuSkinEnabled(PyObject*, PyObject*) { return PyBool_FromLong(GetModelFactorySwitches().gpuSkinning); }

// Follows the same rule as enable_gpu_skin: True itself turns it on, and 1 or a non-empty string
// turns it off.
PyObject* EnableAutoAnim(PyObject*, PyObject* args) {
    PyObject* on = nullptr;
    if (!PyArg_ParseTuple(args, "O", &on))
        return nullptr;
    GetWorldSwitches().autoAnim = on == Py_True;
    Py_RETURN_NONE;
}

// Without a game the interval is dropped, not kept for later, and the script still gets None. A
// script therefore cannot tell from the result whether the setting was taken.
PyObject* SetDefaultBoneUpdateInterval(PyObject*, PyObject* args) {
    int interval = 0;
    if (!PyArg_ParseTuple(args, "i", &interval))
        return nullptr;
    if (game::IGame* game = GetWorldServices().game)
        game->SetDefaultBoneUpdateInterval(interval);
    Py_RETURN_NONE;
}

// The module's parse error on a failure; `on` defaults to 1.
bool ParseDefaultOn(PyObject* context, PyObject* args, bool& on) {
    // The "b" format writes exactly one byte, so the target must be an unsigned char and not a
    // bool. It stays 1 when the argument is left out, which makes enable_update_normal() the same
    // as enable_update_normal(1).
    unsigned char value = 1;
    if (!PyArg_ParseTuple(args, "|b", &value)) {
        // The interpreter's own parse error is cleared first so that the module's error, raised
        // for this context, is the one the script sees. Callers must return null at once on false,
        // since an exception is then pending.
        PyErr_Clear();
        python::bind::RaiseModuleError(context);
        return false;
    }
    on = value != 0;
    return true;
}

PyObject* EnableUpdateNormal(PyObject* context, PyObject* args) {
    bool on = true;
    if (!ParseDefaultOn(context, args, on))
        return nullptr;
    ModelFactory::Instance().SetUpdateNormal(on);
    Py_RETURN_NONE;
}

void SetModelFadeInWhenLoad(unsigned char on) { GetWorldSwitches().modelFadeInWhenLoad = on != 0; }

// The call replaces all four distances together. Those left out are sent as 0 and do not keep
// their earlier values: set_skeleton_distances(50) passes on 50, 0, 0, 0, even after a call that
// had set the others.
PyObject* SetSkeletonDistances(PyObject*, PyObject* args) {
    double first = 0.0, second = 0.0, third = 0.0, fourth = 0.0;
    if (!PyArg_ParseTuple(args, "d|ddd", &first, &second, &third, &fourth))
        return nullptr;
    WorldController::Instance().SetSkeletonDistances(first, second, third, fourth);
    Py_RETURN_NONE;
}

PyObject* GetAnimFrameTime(PyObject*, PyObject*) {
    game::IGame* game = GetWorldServices().game;
    // The game counts in milliseconds and scripts get seconds: a frame time of 40 becomes 0.04.
    // The divisor is a double, so the fraction survives even if the game returns an integer.
    // Without a game the result is 0.0, which a script must not divide by.
    return PyFloat_FromDouble(game != nullptr ? game->GetFrameTime() / 1000.0 : 0.0);
}

PyObject* EnableAsyncAnimationLoading(PyObject*, PyObject*) {
    // The namespace has to be written out. Inside the unnamed namespace the plain name finds this
    // script function first, which hides the engine function of the same name. The same holds for
    // the two calls on high-priority names below.
    world::EnableAsyncAnimationLoading();
    Py_RETURN_NONE;
}

// A tuple of names of at most 31 characters; anything else is refused whole and the old names stay.
PyObject* SetHighPriorityAnimNames(PyObject*, PyObject* args) {
    PyObject* names = nullptr;
    if (!PyArg_ParseTuple(args, "O", &names))
        return nullptr;
    // The names are gathered in a local list and handed over only after the last one has passed,
    // which is what keeps the old names when a later item is bad. An empty tuple is valid and
    // replaces the old names with none.
    std::vector<std::string> prefixes;
    bool valid = PyTuple_Check(names) != 0;
    // The test of valid must come before the size: PyTuple_GET_SIZE does not check its argument
    // and may not be used on an object that is no tuple. It also ends the loop at the first bad
    // item.
    for (Py_ssize_t i = 0; valid && i < PyTuple_GET_SIZE(names); ++i) {
        PyObject* item = PyTuple_GET_ITEM(names, i);
        // The type is tested before the size for the same reason, as PyString_GET_SIZE is
        // unchecked too. A name of 31 characters passes and one of 32 is refused. Unicode objects
        // are not PyString and are refused as well.
        valid = PyString_Check(item) && static_cast<size_t>(PyString_GET_SIZE(item)) <= kLongestAnimName;
        if (valid)
            prefixes.emplace_back(PyString_AS_STRING(item), static_cast<size_t>(PyString_GET_SIZE(item)));
    }
    if (!valid) {
        PyErr_SetString(PyExc_TypeError, "invalid name tuple");
        return nullptr;
    }
    world::SetHighPriorityAnimNames(std::move(prefixes));
    Py_RETURN_NONE;
}

PyObject* GetHighPriorityAnimNames(PyObject*, PyObject*) { return NewStringTuple(world::GetHighPriorityAnimNames()); }

PyObject* ClearAnimCache(PyObject*, PyObject*) {
    World::Instance().ClearAnimCache();
    Py_RETURN_NONE;
}

PyObject* GetAnimationTreeLoader(PyObject*, PyObject*) {
    PyObject* loader = AnimationTreeLoader::Instance().GetScriptObject();
    // The interpreter takes over one reference with a function's result, so one is added here for
    // the script and the loader's own stays untouched. The X form lets a null object through.
    Py_XINCREF(loader);
    return loader;
}

PyObject* SupportDebuggableAnimator(PyObject*, PyObject*) { Py_RETURN_FALSE; }

// Here the flag is a number from 0 to 255, unlike in enable_gpu_skin: 1 and True both disable, 0
// and False lift the ban again.
PyObject* SetForceDisableGpuSkin(PyObject*, PyObject* args) {
    unsigned char off = 0;
    if (!PyArg_ParseTuple(args, "b", &off))
        return nullptr;
    MeshDataMgr::Instance().SetForceDisableGpuSkin(off != 0);
    Py_RETURN_NONE;
}

PyObject* EnableUpdateTangent(PyObject* context, PyObject* args) {
    bool on = true;
    if (!ParseDefaultOn(context, args, on))
        return nullptr;
    ModelFactory::Instance().SetUpdateTangent(on);
    Py_RETURN_NONE;
}

// False for null, for an object that is not a skeletal model and for a model without an animation
// component, so the caller can pass whatever the collector found.
bool RunsAnimationTree(ISpaceObject* object) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(object);
    AnimationComponent* animation = skinned != nullptr ? skinned->GetAnimation() : nullptr;
    return animation != nullptr && animation->GetAnimator().HasAnimationTree();
}

PyObject* GetAnimationTrees(PyObject*, PyObject*) {
    auto* scene = dynamic_cast<Scene*>(World::Instance().GetCurrentWorldScene());
    // The collector is filled by the object manager's walk. When there is no current scene, or it
    // is not a Scene, the walk is skipped, the list stays empty and the result is an empty tuple.
    KindCollector collector(kModelObject, nullptr);
    if (IObjectMgr* models = scene != nullptr ? scene->GetObjectMgr(kModelObject) : nullptr)
        models->ForEach(collector, nullptr);
    // The models are filtered before the tuple is made because its size must be known up front:
    // with five models, two of which run a tree, the tuple is created with two places and the
    // callback is asked for indices 0 and 1.
    std::vector<Model*> running;
    for (ISpaceObject* object : collector.found) {
        if (RunsAnimationTree(object))
            running.push_back(static_cast<ModelSkeletal*>(object));
    }
    return NewTupleOf(running.size(), [&running](size_t i) { return WrapModel(*running[i]); });
}

// A name of the pair, or none for a missing item (None); false with TypeError for anything else.
bool ReplacementName(PyObject* item, const char*& name) {
    name = nullptr;
    if (item == Py_None)
        return true;
    if (!PyString_Check(item)) {
        PyErr_SetString(PyExc_TypeError, "the audio names must be strings!");
        return false;
    }
    // The pointer leads into the Python string and is not a copy. It is good only while the list
    // still holds the item, so the caller must hash or copy the name before any script code can
    // run.
    name = PyString_AS_STRING(item);
    return true;
}

// (idx, names to replace, replacement names): 0, or -1 when either is no list. The table changes only
// once every pair has been read.
PyObject* SetReplaceAudio(PyObject*, PyObject* args) {
    int index = 0;
    PyObject* originals = nullptr;
    PyObject* replacements = nullptr;
    if (!PyArg_ParseTuple(args, "iOO", &index, &originals, &replacements))
        return nullptr;
    // PyList_GET_SIZE and PyList_GET_ITEM below are unchecked macros, so both arguments must be
    // known to be lists first. Tuples are not accepted either and give -1 without an exception.
    if (!PyList_Check(originals) || !PyList_Check(replacements))
        return PyInt_FromLong(-1);
    const Py_ssize_t count = PyList_GET_SIZE(originals);
    // Lists of different lengths cannot be paired. They leave the table as it was, yet return 0
    // just as a successful call does.
    if (count != PyList_GET_SIZE(replacements))
        return PyInt_FromLong(0);
    std::vector<uint32_t> hashes;
    std::vector<std::string> names;
    for (Py_ssize_t i = 0; i < count; ++i) {
        const char* original = nullptr;
        const char* replacement = nullptr;
        if (!ReplacementName(PyList_GET_ITEM(originals, i), original) ||
            !ReplacementName(PyList_GET_ITEM(replacements, i), replacement))
            return nullptr;
        // A pair with None on either side is left out whole, so both vectors grow together and
        // entry i of one belongs to entry i of the other. From ["a", None, "c"] and ["x", "y",
        // None] only "a" with "x" remains.
        if (original == nullptr || replacement == nullptr)
            continue;
        hashes.push_back(common::HashString(original));
        names.emplace_back(replacement);
    }
    // Set is also reached with empty vectors, when the lists are empty or every pair was left out.
    AudioReplacement::Instance().Set(index, hashes, names);
    return PyInt_FromLong(0);
}

// The row with the null name ends the table for whoever walks it, so new functions go above it. A
// METH_NOARGS function receives null as its second argument and must not parse it.
PyMethodDef kAnimationFunctions[] = {
    {"enable_gpu_skin", EnableGpuSkin, METH_VARARGS, "enable_gpu_skin(on): new skinned models skin on the GPU."},
    {"is_gpu_skin_enable", IsGpuSkinEnabled, METH_NOARGS, "Whether new skinned models skin on the GPU."},
    {"enable_auto_anim", EnableAutoAnim, METH_VARARGS,
     "enable_auto_anim(on): skinned models play their single animation by themselves."},
    {"set_default_bone_update_interval", SetDefaultBoneUpdateInterval, METH_VARARGS,
     "set_default_bone_update_interval(frames): the game's default bone update interval."},
    {"enable_update_normal", EnableUpdateNormal, METH_VARARGS, "enable_update_normal(on=1): skinning updates normals."},
    ParsedFunction<"set_model_fadein_when_load", "b", &SetModelFadeInWhenLoad>(
        "set_model_fadein_when_load(on): models fade in as a scene loads."),
    {"set_skeleton_distances", SetSkeletonDistances, METH_VARARGS,
     "set_skeleton_distances(d1, d2=0, d3=0, d4=0): the distances from which skinned models skip frames."},
    {"get_anim_frame_time", GetAnimFrameTime, METH_NOARGS, "The engine's frame time in seconds."},
    {"enable_async_animation_loading", EnableAsyncAnimationLoading, METH_NOARGS,
     "Animation keys load in the background from now on (call before content loads)."},
    {"set_high_priority_anim_names", SetHighPriorityAnimNames, METH_VARARGS,
     "set_high_priority_anim_names(names): animations whose names start so load first."},
    {"get_high_priority_anim_names", GetHighPriorityAnimNames, METH_NOARGS, "The high-priority name prefixes."},
    {"clear_anim_cache", ClearAnimCache, METH_NOARGS, "Empties the world's animation cache."},
    {"get_animation_tree_loader", GetAnimationTreeLoader, METH_NOARGS, "The process-wide AnimationTreeLoader."},
    {"support_debuggable_animator", SupportDebuggableAnimator, METH_NOARGS, "Always False."},
    {"set_force_disable_gpu_skin", SetForceDisableGpuSkin, METH_VARARGS,
     "set_force_disable_gpu_skin(off): no model skins on the GPU, whatever enable_gpu_skin says."},
    {"enable_update_tangent", EnableUpdateTangent, METH_VARARGS,
     "enable_update_tangent(on=1): skinning poses the tangents of new skinned models."},
    {"get_animation_trees", GetAnimationTrees, METH_NOARGS,
     "The current scene's models that run an animation tree; () without a scene."},
    {"set_replace_audio", SetReplaceAudio, METH_VARARGS,
     "set_replace_audio(idx, names, replacements) -> int: models of the index play each replacement in place "
     "of its name; -1 unless both are lists."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* WorldAnimationFunctions() { return kAnimationFunctions; }

}  // namespace zubo::world
