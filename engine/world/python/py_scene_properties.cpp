// world.scene's setting properties: the light-map colours and scales, the scene time, the lowest level
// of detail, the sky box path and the vegetation switch.
#include <Python.h>

#include <string>

#include "engine/python/bind/target_property.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfProperties;
using python::bind::TargetProperty;
using LightmapColor = Scene::LightmapColor;

// The scene's owner, refusing a deletion before the scene is looked at.
struct SettingOwner : SceneOwner {
    // Only sets the exception. It returns nothing, so reporting the failure to Python is left to
    // the caller.
    static void RefuseDeletion(PyObject*) { PyErr_SetString(PyExc_TypeError, "the attribute cannot be deleted!"); }
};

template <LightmapColor which>
long GetLightmapColorValue(Scene& scene) {
    // Reads the `saved` colour of the slot, packed into one number, the same form the setter
    // takes.
    return static_cast<long>(scene.GetLightmapColor(which).saved.Pack());
}

// One template serves all the colour slots; the slot is fixed at compile time by the table entry
// that names it.
template <LightmapColor which>
bool SetLightmapColorValue(Scene& scene, PyObject* value) {
    unsigned int argb = 0;
    // The "I" format makes no overflow check and keeps the low 32 bits, so -1 is taken as
    // 0xFFFFFFFF. On failure PyArg_Parse has already raised, and the scene keeps its colour.
    if (!PyArg_Parse(value, "I", &argb))
        return false;
    scene.SetLightmapColor(which, argb);
    return true;
}

// The accessor is a template argument, so each float property gets its own plain function.
// Widening to double shows the float's real value: a stored 0.1f reads back in Python as
// 0.10000000149011612.
template <float (Scene::*get)() const>
double GetFloat(Scene& scene) {
    return (scene.*get)();
}

template <void (Scene::*set)(float)>
bool SetFloat(Scene& scene, PyObject* value) {
    float number = 0.0f;
    // Whole numbers are accepted too: 2 arrives as 2.0f. Anything Python cannot turn into a float
    // raises before the scene is called.
    if (!PyArg_Parse(value, "f", &number))
        return false;
    (scene.*set)(number);
    return true;
}

int GetMinLodLevel(Scene& scene) { return scene.GetMinLodLevel(); }

bool SetMinLodLevel(Scene& scene, PyObject* value) {
    // Unlike "I" for the colours, "i" checks the range: a number too large for an int raises
    // OverflowError instead of wrapping.
    int level = 0;
    if (!PyArg_Parse(value, "i", &level))
        return false;
    scene.SetMinLodLevel(level);
    return true;
}

// Python gets its own copy of the text, so a str read earlier does not change when the path is set
// again.
PyObject* GetSkyBoxPath(Scene& scene) { return PyString_FromString(scene.GetSkyBoxPath().c_str()); }

// The value is an argument list of one path: a tuple of one str.
bool SetSkyBoxPath(Scene& scene, PyObject* value) {
    // Points into the str inside the tuple, so it is good only while the caller holds that tuple.
    // The getter returns a bare str, so a path that was read must be wrapped again to be set:
    // scene.skybox_path = (path,).
    const char* path = nullptr;
    if (!PyArg_ParseTuple(value, "s", &path))
        return false;
    scene.SetSkyBoxPath(path);
    return true;
}

bool GetVegetationEnable(Scene& scene) { return scene.GetVegetationSwitch(); }

// Only True enables.
bool SetVegetationEnable(Scene& scene, PyObject* value) {
    // This compares identity, not truth: 1 or a non-empty str switches the vegetation off and
    // raises nothing.
    scene.SetVegetationSwitch(value == Py_True);
    return true;
}

// Getter and setter of an entry must agree on the slot or accessor pair they name, since nothing
// else ties them together. The end marker has to stay last, because the table carries no length.
const PyGetSetDef kSettingsProperties[] = {
    TargetProperty<"lightmap_env_color", SettingOwner, &GetLightmapColorValue<LightmapColor::Environment>,
                   &SetLightmapColorValue<LightmapColor::Environment>>("The light maps' environment colour (ARGB)."),
    TargetProperty<"lightmap_dir_color", SettingOwner, &GetLightmapColorValue<LightmapColor::Directional>,
                   &SetLightmapColorValue<LightmapColor::Directional>>("The light maps' directional colour (ARGB)."),
    TargetProperty<"lightmap_point_color", SettingOwner, &GetLightmapColorValue<LightmapColor::Point>,
                   &SetLightmapColorValue<LightmapColor::Point>>("The light maps' point-light colour (ARGB)."),
    TargetProperty<"no_lightmap_object_color", SettingOwner, &GetLightmapColorValue<LightmapColor::NoLightmap>,
                   &SetLightmapColorValue<LightmapColor::NoLightmap>>(
        "The colour of objects without a light map (ARGB)."),
    TargetProperty<"lightmap_dir_scale", SettingOwner, &GetFloat<&Scene::GetLightmapDirScale>,
                   &SetFloat<&Scene::SetLightmapDirScale>>("The light maps' directional scale."),
    TargetProperty<"lightmap_point_scale", SettingOwner, &GetFloat<&Scene::GetLightmapPointScale>,
                   &SetFloat<&Scene::SetLightmapPointScale>>("The light maps' point-light scale."),
    // The scene time is the time of day its lights take their colours at.
    TargetProperty<"scene_time", SettingOwner, &GetFloat<&Scene::GetDayTime>, &SetFloat<&Scene::SetDayTime>>(
        "The scene's time of day in seconds, from 0 upward; its lights follow it."),
    TargetProperty<"min_lod_level", SettingOwner, &GetMinLodLevel, &SetMinLodLevel>(
        "The lowest level of detail models take."),
    TargetProperty<"skybox_path", SettingOwner, &GetSkyBoxPath, &SetSkyBoxPath>(
        "The sky box's mesh path; set with a tuple of one path."),
    TargetProperty<"vegetation_enable", SettingOwner, &GetVegetationEnable, &SetVegetationEnable>(
        "Whether the scene's vegetation is drawn; only True enables."),
    kEndOfProperties,
};

}  // namespace

const PyGetSetDef* SceneSettingsProperties() { return kSettingsProperties; }

}  // namespace zubo::world
