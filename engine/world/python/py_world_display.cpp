#include <Python.h>

#include "engine/python/bind/module.h"
#include "engine/world/python/py_world_settings.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

using python::bind::ParsedFunction;

World& TheWorld() { return World::Instance(); }

void UseScriptShadowQuality(unsigned char on) { TheWorld().SetScriptShadowQuality(on != 0); }

PyObject* SetRenderCondition(PyObject*, PyObject* args) {
    int condition = 0;
    if (!PyArg_ParseTuple(args, "i", &condition))
        return nullptr;
    TheWorld().SetRenderCondition(static_cast<uint8_t>(condition));
    Py_RETURN_NONE;
}

PyObject* SetSamplerFilter(PyObject*, PyObject* args) {
    unsigned int filter = 0, maxAnisotropy = 1;
    if (!PyArg_ParseTuple(args, "I|I", &filter, &maxAnisotropy))
        return nullptr;
    WorldController::Instance().SetSamplerFilter(filter, maxAnisotropy);
    Py_RETURN_NONE;
}

PyObject* SetSamplerMipmapLodBias(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_SystemError, "set_sampler_mipmap_lod_bias is being removed...");
    return nullptr;
}

PyObject* SetWaterTechnique(PyObject*, PyObject* args) {
    unsigned int technique = 0;
    if (!PyArg_ParseTuple(args, "I", &technique))
        return nullptr;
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

template <void (World::*Set)(bool), bool On>
PyObject* Toggle(PyObject*, PyObject*) {
    (TheWorld().*Set)(On);
    Py_RETURN_NONE;
}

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
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* WorldDisplayFunctions() { return kDisplayFunctions; }

}  // namespace zubo::world
