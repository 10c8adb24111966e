/*
 * Builds the script module `world` and holds its few functions for the current scene, the live
 * object lists and the collision simulation. InitWorldModule joins the function tables of the
 * other families into one, creates the module from it, then adds the integer constants and after
 * them the script types in table order. The fast logic module is started last. The first failing
 * step ends the start-up with false, and what was added before it is not taken back. The scene
 * functions work on the World singleton, so script and engine share one current scene.
 */
#include "engine/world/python/py_world_module.h"

#include <Python.h>

#include <vector>

#include "engine/collision/interface/i_collision.h"
#include "engine/python/bind/module.h"
#include "engine/world/python/py_anim_ctrl.h"
#include "engine/world/python/py_camera.h"
#include "engine/world/python/py_ik_bone.h"
#include "engine/world/python/py_ik_solver.h"
#include "engine/world/python/py_decal.h"
#include "engine/world/python/py_env_effect.h"
#include "engine/world/python/py_fast_logic.h"
#include "engine/world/python/py_light.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_primitives.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_sfx.h"
#include "engine/world/python/py_scene_trigger.h"
#include "engine/world/python/py_sim_ui_object.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_text_object.h"
#include "engine/world/python/py_track.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/python/py_world_async.h"
#include "engine/world/python/py_world_settings.h"
#include "engine/world/python/script_values.h"
#include "engine/world/python/sfx_preload_task.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/animator.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// In the order the module adds them: the table's left column, then its right one.
constexpr python::bind::IntConstant kConstants[] = {
    {"RES_TYPE_UNKNOWN", 0},
    {"RES_TYPE_SCENE", 32},
    {"RES_TYPE_MESH", 33},
    {"RES_TYPE_SKELANIM", 34},
    {"RES_TYPE_SFX", 35},
    {"RES_TYPE_TRACK", 36},
    {"RES_TYPE_TEXTURE_GROUP", 20},
    {"BILLBOARD_TYPE_NONE", 0},
    {"BILLBOARD_TYPE_STANDARD", 1},
    {"BILLBOARD_TYPE_UP", 2},
    {"SHADOWMAP_QUALITY_LOW", 0},
    {"SHADOWMAP_QUALITY_MIDDLE", 1},
    {"SHADOWMAP_QUALITY_HIGH", 2},
    {"MIRROR_REFLECT_NONE", 0},
    {"MIRROR_REFLECT_SKY", 1},
    {"MIRROR_REFLECT_ALL", 2},
    {"DETOUR_MODEL_GEOM", 0},
    {"DETOUR_MODEL_AREA", 1},
    {"DETOUR_MODEL_NONE", 2},
    {"INHERIT_TRANSFORM", 7},
    {"INHERIT_TRANSLATION", 1},
    {"INHERIT_SCALE", 4},
    {"INHERIT_ROTATION", 2},
    {"INHERIT_VISIBLE", 8},
    {"INHERIT_ALPHA", 16},
    {"INHERIT_LOD", 32},
    {"INHERIT_RENDER_LEVEL", 64},
    {"INHERIT_EFFECT_SHADER", 128},
    {"INHERIT_ANIMATION", 256},
    // Every bit but INHERIT_ANIMATION.
    {"INHERIT_ALL_FLAG", -257},
    {"SIMUI_SPACE_WORLD", 0},
    {"SIMUI_SPACE_SCREEN", 1},
    {"BONE_LOCK_X", 1},
    {"BONE_LOCK_Y", 2},
    {"BONE_LOCK_Z", 4},
    {"SORT_CAMERA_DISTANCE", 0},
    {"SORT_CAMERA_Z_RANGE", 1},
    {"CACHE_ANIM_NONE", 0},
    {"CACHE_ANIM_ALWAYS", 1},
    {"CACHE_ANIM_UNTIL_USED", 2},
    {"FILL_INSTANCE_FORMAT_ONE_VEC", 1},
    {"FILL_INSTANCE_FORMAT_TWO_VEC", 2},
    {"FILL_INSTANCE_FORMAT_THREE_VEC", 3},
    {"FILL_INSTANCE_FORMAT_FOUR_VEC", 4},
};

PyObject* SetActiveScene(PyObject*, PyObject* args) {
    PyObject* handle = nullptr;
    // "O" yields a borrowed reference that the argument tuple keeps alive during the call, so it
    // is not released here.
    if (!PyArg_ParseTuple(args, "O", &handle))
        return nullptr;
    // None is a valid request to have no current scene, so it is dealt with before the type test
    // that demands a world.scene.
    if (handle == Py_None) {
        World::Instance().SetCurrentScene(nullptr);
        Py_RETURN_NONE;
    }
    if (!IsSceneScript(handle)) {
        PyErr_SetString(PyExc_TypeError, "a world.scene is required!");
        return nullptr;
    }
    // A handle can have the right type and still have no scene behind it, in which case this is
    // null.
    Scene* scene = SceneOfScript(handle);
    // The null test has to come first: SetCurrentScene(nullptr) is the call that clears the
    // current scene, so an empty handle would otherwise switch the scene off instead of raising an
    // error. A false result from the world raises the same TypeError.
    if (scene == nullptr || !World::Instance().SetCurrentScene(scene)) {
        PyErr_SetString(PyExc_TypeError, "Try to activate a loading or an error scene!");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// The world may have no current scene, after set_active_scene(None) for example; the conversion
// then gets null.
PyObject* GetActiveScene(PyObject*, PyObject*) { return SceneToScript(World::Instance().GetCurrentWorldScene()); }

PyObject* GetAllModel(PyObject*, PyObject*) { return LiveModelTuple(); }

PyObject* GetAllSfx(PyObject*, PyObject*) { return LiveSfxTuple(); }

// The collision system the world holds; nothing without one.
PyObject* EnablePhysxSimulation(PyObject*, PyObject* args) {
    bool on = false;
    if (!ParseStrictFlag(args, on))
        return nullptr;
    // The collision system is looked up on each call. A call made while there is none returns None
    // like any other, and the wish is not stored here for later.
    if (collision::ICollision* physics = GetWorldServices().collision)
        physics->EnableSimulation(on);
    Py_RETURN_NONE;
}

// Only this family's functions; FunctionTable puts them in front of the other families.
const PyMethodDef kSceneFunctions[] = {
    {"set_active_scene", SetActiveScene, METH_VARARGS,
     "set_active_scene(scene): the scene the world updates and renders; None for none."},
    {"get_active_scene", GetActiveScene, METH_NOARGS, "The scene the world updates and renders, or None."},
    {"get_all_model", GetAllModel, METH_NOARGS, "get_all_model(): every live world.model, newest first."},
    {"get_all_sfx", GetAllSfx, METH_NOARGS, "get_all_sfx(): every live world.sfx, newest first."},
    {"enable_physx_simulation", EnablePhysxSimulation, METH_VARARGS,
     "enable_physx_simulation(on): the collision worlds step (only True); nothing without collision."},
    {nullptr, nullptr, 0, nullptr},
};

// The module's functions, family after family.
PyMethodDef* FunctionTable() {
    // Function objects in CPython keep pointers to their PyMethodDef entries, so the joined table
    // must live as long as the module does. A static local gives it that lifetime and is filled
    // once, on the first call; a plain local would leave the script functions pointing at freed
    // memory.
    static std::vector<PyMethodDef> table =
        JoinMethodTables({kSceneFunctions, WorldSettingFunctions(), WorldEffectSwitchFunctions(),
                          WorldAnimationFunctions(), WorldDisplayFunctions(), WorldReportFunctions(), IKFunctions(),
                          EnvEffectFunctions(), WeatherLoadFunctions(), AsyncCreationFunctions()});
    return table.data();
}

// The module's types in the order the module makes them; a kind not built yet leaves its slot empty.
struct TypeSlot {
    // Used only to name the type in the log when adding it fails.
    const char* attribute;
    // Null marks an empty slot, which is skipped without an error. A false result stops the
    // module's start-up.
    bool (*add)(PyObject* module);
};

constexpr TypeSlot kTypes[] = {
    {"track", AddTrackType},
    {"space_object", AddSpaceObjectType},
    {"visibleobject", AddVisibleObjectType},
    {"sfx", AddSfxType},
    {"model", AddModelType},
    {"primitives", AddPrimitivesType},
    {"textobject", AddTextObjectType},
    {"simuiobject", AddSimUiObjectType},
    {"camera", AddCameraType},
    {"decal", AddDecalType},
    {"light", AddLightType},
    {"anim_ctrl", AddAnimCtrlType},
    {"scene", AddSceneType},
    {"ikbone", AddIKBoneType},
    {"scene_trigger", AddSceneTriggerType},
    {"iksolver", AddIKSolverType},
    {"footik", AddFootIKType},
    {"env_effect", AddEnvEffectType},
};

}  // namespace

bool InitWorldModule() {
    // Functions whose arguments do not parse raise TypeError "invalid parameter!" where they follow
    // the module's policy, the parser's own error elsewhere.
    PyObject* module =
        python::bind::CreateModule({"world", "Module world.", FunctionTable(), &PyExc_TypeError, "invalid parameter!"});
    // The null test comes first so that constants are never added to a missing module. The
    // INHERIT_ values are bits to combine: INHERIT_TRANSFORM is 7, made of translation 1, rotation
    // 2 and scale 4. INHERIT_ALL_FLAG is -257, the complement of 256, so masking it with 128 gives
    // 128 while masking it with 256 gives 0.
    if (module == nullptr || !python::bind::AddIntConstants(module, kConstants))
        return false;
    // Skinned models made on a loader's worker (the background creations) make an animator each: its
    // script type is made here, on the main thread, not there.
    AnimatorType();
    UseCreationTaskForSfxPreloads();
    // Types are added strictly in table order and the first failure ends the loop. If "camera"
    // failed, the types before it would already be in the module, while "decal" and those after it
    // would not be tried.
    for (const TypeSlot& slot : kTypes) {
        if (slot.add != nullptr && !slot.add(module)) {
            common::LogError("world: the type %s could not be made", slot.attribute);
            return false;
        }
    }
    // Its result becomes the result of the whole start-up, so false here can also mean that
    // `world` itself is complete and only this last step failed.
    return InitFastLogicModule();
}

}  // namespace zubo::world
