/*
 * Lets scripts steer how the world is drawn: shadows, samplers, water, terrain detail, effect
 * quality, sorting and the sun light. Settings go to whichever object uses them, that is the
 * world, the world controller, the renderer's material manager, the shadow map manager or the
 * shared world switches, and they are written only after the arguments have parsed. The two shadow
 * functions work on the same switch and depend on the shadow map manager's state, so their order
 * matters. A method table at the end exposes everything to the interpreter.
 */
#include <Python.h>

#include <string>

#include "engine/game/i_async_loader.h"
#include "engine/python/bind/module.h"
#include "engine/render/i_material_mgr.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/world/lighting/light.h"
#include "engine/world/python/py_light.h"
#include "engine/world/python/py_world_settings.h"
#include "engine/world/python/script_values.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/service/world.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

using python::bind::ParsedFunction;

World& TheWorld() { return World::Instance(); }

// Takes an unsigned char because the "b" format in its table row delivers one byte; any value but
// 0 counts as on.
void UseScriptShadowQuality(unsigned char on) { TheWorld().SetScriptShadowQuality(on != 0); }

PyObject* SetRenderCondition(PyObject*, PyObject* args) {
    int condition = 0;
    if (!PyArg_ParseTuple(args, "i", &condition))
        return nullptr;
    TheWorld().SetRenderCondition(static_cast<uint8_t>(condition));
    Py_RETURN_NONE;
}

// An omitted anisotropy is sent as 1 and does not keep its earlier value: after
// set_sampler_filter(2, 8), a call of set_sampler_filter(2) passes on 2 and 1.
PyObject* SetSamplerFilter(PyObject*, PyObject* args) {
    unsigned int filter = 0, maxAnisotropy = 1;
    if (!PyArg_ParseTuple(args, "I|I", &filter, &maxAnisotropy))
        return nullptr;
    WorldController::Instance().SetSamplerFilter(filter, maxAnisotropy);
    Py_RETURN_NONE;
}

// The arguments are not looked at, so a script gets this SystemError whatever positional arguments
// it passes, and never an error about their number or type.
PyObject* SetSamplerMipmapLodBias(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_SystemError, "set_sampler_mipmap_lod_bias is being removed...");
    return nullptr;
}

PyObject* SetWaterTechnique(PyObject*, PyObject* args) {
    unsigned int technique = 0;
    if (!PyArg_ParseTuple(args, "I", &technique))
        return nullptr;
    // The "I" format does no overflow check, so a script's -1 is read as 4294967295 and this cast
    // turns it back into -1. The terrain level below takes the same path.
    WorldController::Instance().SetWaterTechnique(static_cast<int32_t>(technique));
    Py_RETURN_NONE;
}

PyObject* SetTerrainLodVisibleValue(PyObject*, PyObject* args) {
    unsigned int level = 0;
    if (!PyArg_ParseTuple(args, "I", &level))
        return nullptr;
    TheWorld().SetTerrainLodVisibleValue(static_cast<int32_t>(level));
    Py_RETURN_NONE;
}

void SetUseDetailDistance(float distance) { GetWorldSwitches().convexHullDetailDistance = distance; }
void SetSceneExplodeLowerLimit(float limit) { GetWorldSwitches().sceneExplodeLowerLimit = limit; }

PyObject* SetDirectCompileShader(PyObject*, PyObject* args) {
    unsigned char on = 0;
    if (!PyArg_ParseTuple(args, "b", &on))
        return nullptr;
    // Without a loader the request is dropped and the script still gets None; nothing remembers it
    // for a loader that comes later.
    if (game::IAsyncLoader* loader = GetWorldServices().asyncLoader)
        loader->SetDirectCompileShader(on != 0);
    Py_RETURN_NONE;
}

// Models take the shadow macros from the world's switch; it stays off while the maps are.
PyObject* EnableShadowmapShader(PyObject*, PyObject* args) {
    bool on = false;
    if (!ParseStrictFlag(args, on))
        return nullptr;
    // The maps are only read here. Without a manager, or where shadow maps are not supported, the
    // switch keeps its value. Otherwise it is rewritten on each call: asking for True while the
    // maps are off stores False, and turning the maps on later does not bring the request back.
    // Scripts therefore enable the maps first and call this afterwards.
    const render::IShadowMapMgr* shadows = render::GetShadowMapMgr();
    if (shadows != nullptr && shadows->IsSupported())
        GetWorldSwitches().shadowMap = on && shadows->IsEnabled();
    Py_RETURN_NONE;
}

PyObject* EnableShadowmap(PyObject*, PyObject* args) {
    PyObject* enable = nullptr;
    unsigned char shaderRebuild = 1, softShadow = 0;
    if (!PyArg_ParseTuple(args, "O|bb", &enable, &shaderRebuild, &softShadow))
        return nullptr;
    render::IShadowMapMgr* shadows = render::GetShadowMapMgr();
    // The maps go on only for the object True, while the other two flags are numbers in which any
    // value but 0 means on.
    const bool on = enable == Py_True, soft = softShadow != 0;
    // A call that would change neither the maps nor their softness ends here, so repeating it
    // costs no shader rebuild. It also means that the switch below is not touched then, even with
    // shader_rebuild set. Since soft_shadow defaults to 0, enable_shadowmap(True) while soft maps
    // are on is a change and goes through to hard shadows.
    if (shadows == nullptr || !shadows->IsSupported() || (on == shadows->IsEnabled() && soft == shadows->IsSoft()))
        Py_RETURN_NONE;
    shadows->EnableShadowMap(on, shaderRebuild != 0, soft);
    // The models' switch follows the maps only along with a rebuild. With shader_rebuild=0 it
    // keeps its old value, and enable_shadowmap_shader can bring it in line later.
    if (shaderRebuild != 0)
        GetWorldSwitches().shadowMap = on;
    Py_RETURN_NONE;
}

// The level techniques declaring "SP_QUALITY_LEVEL" are built at; with the rebuild the live materials
// take it at once.
PyObject* SetEffectQuality(PyObject*, PyObject* args) {
    int level = -1;
    unsigned char shaderRebuild = 0;
    if (!PyArg_ParseTuple(args, "|ib", &level, &shaderRebuild))
        return nullptr;
    render::IRenderer* renderer = EngineRenderer();
    render::IMaterialMgr* materials = renderer != nullptr ? renderer->GetMaterialMgr() : nullptr;
    // Without a renderer or a material manager nothing is set, but the script still gets True, so
    // the result says only that the arguments were understood.
    if (materials != nullptr) {
        materials->SetQualityLevel(level);
        if (shaderRebuild != 0) {
            // The macro must be set before ApplyGlobalMacros, which is the step that carries it to
            // the materials and returns how many were rebuilt. Macro values are text: level 2 is
            // passed as "2" and the default as "-1". Without shader_rebuild only the manager's
            // level changes and the macro keeps its earlier value.
            materials->SetGlobalMacro("SP_QUALITY_LEVEL", std::to_string(level).c_str());
            const uint32_t rebuilt = materials->ApplyGlobalMacros();
            common::LogInfo("effect quality %d: %u materials rebuilt", level, rebuilt);
        }
    }
    Py_RETURN_TRUE;
}

// SORT_CAMERA_DISTANCE (0) or SORT_CAMERA_Z_RANGE (any other).
void SetPerspectCameraSort(unsigned int way) { GetWorldSwitches().perspectiveCameraSort = way != 0; }
// Kept apart from the perspective switch, so each kind of camera can sort in its own way; 0 stores
// false, and 1 or 7 both store true.
void SetOrthoCameraSort(unsigned int way) { GetWorldSwitches().orthoCameraSort = way != 0; }
// A parse failure keeps the interpreter's error.
PyObject* SetOccludeDebugRow(PyObject*, PyObject* args) {
    unsigned char on = 0;
    if (!PyArg_ParseTuple(args, "b", &on))
        return nullptr;
    GetWorldSwitches().occlusionDebug = on != 0;
    Py_RETURN_NONE;
}

PyObject* SetSunLight(PyObject*, PyObject* args) {
    PyObject* handle = nullptr;
    if (!PyArg_ParseTuple(args, "O", &handle))
        return nullptr;
    Light* light = nullptr;
    if (handle != Py_None) {
        // The type is tested before the light is taken from the handle, so LightOfScript is never
        // asked about a foreign object. A handle that yields no light ends in the same TypeError,
        // and the current sun light stays.
        light = IsLightScript(handle) ? LightOfScript(handle) : nullptr;
        if (light == nullptr) {
            PyErr_SetString(PyExc_TypeError, "a world.light is required!");
            return nullptr;
        }
    }
    // Null is reached only through None, which is how a script takes the sun light away again.
    Light::SetSunLight(light);
    Py_RETURN_NONE;
}

// The strict parser decides which values count as a flag. When it refuses, null is returned and
// the switch keeps its value.
PyObject* EnableMergeAlpha(PyObject*, PyObject* args) {
    bool on = false;
    if (!ParseStrictFlag(args, on))
        return nullptr;
    GetWorldSwitches().enableMergeAlpha = on;
    Py_RETURN_NONE;
}

// Makes one argument-free script function for each pair of World setter and value. Both are
// template arguments because a method table row can hold only a plain function pointer, with no
// place for extra data. Toggle<&World::SetShowSceneDetail, false>, for example, is a function of
// its own that calls SetShowSceneDetail(false). A new switch needs two rows and no new function,
// as long as its setter takes a single bool.
template <void (World::*Set)(bool), bool On>
PyObject* Toggle(PyObject*, PyObject*) {
    (TheWorld().*Set)(On);
    Py_RETURN_NONE;
}

// Rows made by ParsedFunction take a format and a native function whose parameter has to match it:
// "b" an unsigned char, "f" a float, "I" an unsigned int. The other rows parse for themselves. The
// null row must stay last, as it marks the end.
PyMethodDef kDisplayFunctions[] = {
    ParsedFunction<"use_script_shadow_quality", "b", &UseScriptShadowQuality>(
        "use_script_shadow_quality(on): the scene's shadow quality is left to the scripts."),
    {"set_render_condition", SetRenderCondition, METH_VARARGS,
     "set_render_condition(cond): objects of other conditions are not drawn (0 to 20)."},
    {"set_sampler_filter", SetSamplerFilter, METH_VARARGS,
     "set_sampler_filter(filter, max_anisotropy=1): the texture filter of models and terrain."},
    {"set_sampler_mipmap_lod_bias", SetSamplerMipmapLodBias, METH_VARARGS, "Removed: raises SystemError."},
    {"set_water_technique", SetWaterTechnique, METH_VARARGS, "set_water_technique(tech): the default water."},
    {"set_terrain_lod_visible_value", SetTerrainLodVisibleValue, METH_VARARGS,
     "set_terrain_lod_visible_value(level): the terrain levels of detail shown (0: all)."},
    ParsedFunction<"set_use_detail_distance", "f", &SetUseDetailDistance>(
        "set_use_detail_distance(d): the convex hulls' detail distance."),
    ParsedFunction<"set_scene_explode_lower_limit", "f", &SetSceneExplodeLowerLimit>(
        "set_scene_explode_lower_limit(impulse): scene buildings break from this impulse on."),
    {"show_scene_detail", Toggle<&World::SetShowSceneDetail, true>, METH_NOARGS, "Scene details are shown."},
    {"hide_scene_detail", Toggle<&World::SetShowSceneDetail, false>, METH_NOARGS, "Scene details are hidden."},
    {"enable_sel_objs_skip_lod0", Toggle<&World::SetSelObjsSkipLod0, true>, METH_NOARGS,
     "Selected objects pass over level of detail 0."},
    {"disable_sel_objs_skip_lod0", Toggle<&World::SetSelObjsSkipLod0, false>, METH_NOARGS,
     "Selected objects take level of detail 0 too."},
    {"set_enable_direct_compile_shader", SetDirectCompileShader, METH_VARARGS,
     "set_enable_direct_compile_shader(on): the loading threads compile the shaders of what they load."},
    {"enable_shadowmap_shader", EnableShadowmapShader, METH_VARARGS,
     "enable_shadowmap_shader(on): models receive shadows, while the shadow maps are on."},
    {"enable_shadowmap", EnableShadowmap, METH_VARARGS,
     "enable_shadowmap(on, shader_rebuild=1, soft_shadow=0): the shadow maps, and with the rebuild the shaders."},
    {"set_effect_quality", SetEffectQuality, METH_VARARGS,
     "set_effect_quality(level=-1, shader_rebuild=0) -> True: the effect quality; the rebuild applies it at once."},
    ParsedFunction<"set_perspect_camera_sort", "I", &SetPerspectCameraSort>(
        "set_perspect_camera_sort(way): how perspective cameras sort translucent objects (SORT_CAMERA_*)."),
    ParsedFunction<"set_ortho_camera_sort", "I", &SetOrthoCameraSort>(
        "set_ortho_camera_sort(way): how orthographic cameras sort translucent objects (SORT_CAMERA_*)."),
    {"set_occlude_debug", SetOccludeDebugRow, METH_VARARGS,
     "set_occlude_debug(on): the occlusion culling's debug switch."},
    {"set_sun_light", SetSunLight, METH_VARARGS, "set_sun_light(light): the light volumetric light follows; None."},
    {"enable_merge_alpha", EnableMergeAlpha, METH_VARARGS,
     "enable_merge_alpha(on): alpha-blended models merge into batches too."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The table has static storage, so the pointer stays valid for the whole run and the caller must
// not free it.
const PyMethodDef* WorldDisplayFunctions() { return kDisplayFunctions; }

}  // namespace zubo::world
