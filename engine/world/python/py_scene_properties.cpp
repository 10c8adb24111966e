// world.scene's setting properties: the light-map colours and scales, the scene time, the lowest level
// of detail, the sky box path and the vegetation switch.
#include <Python.h>

#include <string>

#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene.h"

namespace zubo::world {
namespace {

using LightmapColor = Scene::LightmapColor;

// The scene a setter works on; null with an error raised for a deletion or a destroyed scene.
Scene* SettingSetterScene(PyObject* self, PyObject* value) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "the attribute cannot be deleted!");
        return nullptr;
    }
    return GuardedScene(self);
}

template <LightmapColor which>
PyObject* GetLightmapColorValue(PyObject* self, void*) {
    Scene* scene = GuardedScene(self);
    return scene != nullptr ? PyInt_FromSize_t(scene->GetLightmapColor(which).saved.Pack()) : nullptr;
}

template <LightmapColor which>
int SetLightmapColorValue(PyObject* self, PyObject* value, void*) {
    Scene* scene = SettingSetterScene(self, value);
    unsigned int argb = 0;
    if (scene == nullptr || !PyArg_Parse(value, "I", &argb))
        return -1;
    scene->SetLightmapColor(which, argb);
    return 0;
}

// Reads and writes one float of the scene.
template <float (Scene::*get)() const, void (Scene::*set)(float)>
struct SceneFloatProperty {
    static PyObject* Get(PyObject* self, void*) {
        Scene* scene = GuardedScene(self);
        return scene != nullptr ? PyFloat_FromDouble((scene->*get)()) : nullptr;
    }
    static int Set(PyObject* self, PyObject* value, void*) {
        Scene* scene = SettingSetterScene(self, value);
        float number = 0.0f;
        if (scene == nullptr || !PyArg_Parse(value, "f", &number))
            return -1;
        (scene->*set)(number);
        return 0;
    }
};

using LightmapDirScale = SceneFloatProperty<&Scene::GetLightmapDirScale, &Scene::SetLightmapDirScale>;
using LightmapPointScale = SceneFloatProperty<&Scene::GetLightmapPointScale, &Scene::SetLightmapPointScale>;
// The scene time is the time of day its lights take their colours at.
using SceneTimeProperty = SceneFloatProperty<&Scene::GetDayTime, &Scene::SetDayTime>;

PyObject* GetMinLodLevel(PyObject* self, void*) {
    Scene* scene = GuardedScene(self);
    return scene != nullptr ? PyInt_FromLong(scene->GetMinLodLevel()) : nullptr;
}

int SetMinLodLevel(PyObject* self, PyObject* value, void*) {
    Scene* scene = SettingSetterScene(self, value);
    int level = 0;
    if (scene == nullptr || !PyArg_Parse(value, "i", &level))
        return -1;
    scene->SetMinLodLevel(level);
    return 0;
}

PyObject* GetSkyBoxPath(PyObject* self, void*) {
    Scene* scene = GuardedScene(self);
    return scene != nullptr ? PyString_FromString(scene->GetSkyBoxPath().c_str()) : nullptr;
}

// The value is an argument list of one path: a tuple of one str.
int SetSkyBoxPath(PyObject* self, PyObject* value, void*) {
    Scene* scene = SettingSetterScene(self, value);
    const char* path = nullptr;
    if (scene == nullptr || !PyArg_ParseTuple(value, "s", &path))
        return -1;
    scene->SetSkyBoxPath(path);
    return 0;
}

PyObject* GetVegetationEnable(PyObject* self, void*) {
    Scene* scene = GuardedScene(self);
    return scene != nullptr ? PyBool_FromLong(scene->GetVegetationSwitch()) : nullptr;
}

// Only True enables.
int SetVegetationEnable(PyObject* self, PyObject* value, void*) {
    Scene* scene = SettingSetterScene(self, value);
    if (scene == nullptr)
        return -1;
    scene->SetVegetationSwitch(value == Py_True);
    return 0;
}

char* SettingText(const char* text) { return const_cast<char*>(text); }

const PyGetSetDef kSettingsProperties[] = {
    {SettingText("lightmap_env_color"), GetLightmapColorValue<LightmapColor::Environment>,
     SetLightmapColorValue<LightmapColor::Environment>, SettingText("The light maps' environment colour (ARGB)."),
     nullptr},
    {SettingText("lightmap_dir_color"), GetLightmapColorValue<LightmapColor::Directional>,
     SetLightmapColorValue<LightmapColor::Directional>, SettingText("The light maps' directional colour (ARGB)."),
     nullptr},
    {SettingText("lightmap_point_color"), GetLightmapColorValue<LightmapColor::Point>,
     SetLightmapColorValue<LightmapColor::Point>, SettingText("The light maps' point-light colour (ARGB)."), nullptr},
    {SettingText("no_lightmap_object_color"), GetLightmapColorValue<LightmapColor::NoLightmap>,
     SetLightmapColorValue<LightmapColor::NoLightmap>, SettingText("The colour of objects without a light map (ARGB)."),
     nullptr},
    {SettingText("lightmap_dir_scale"), LightmapDirScale::Get, LightmapDirScale::Set,
     SettingText("The light maps' directional scale."), nullptr},
    {SettingText("lightmap_point_scale"), LightmapPointScale::Get, LightmapPointScale::Set,
     SettingText("The light maps' point-light scale."), nullptr},
    {SettingText("scene_time"), SceneTimeProperty::Get, SceneTimeProperty::Set,
     SettingText("The scene's time of day in seconds, from 0 upward; its lights follow it."), nullptr},
    {SettingText("min_lod_level"), GetMinLodLevel, SetMinLodLevel,
     SettingText("The lowest level of detail models take."), nullptr},
    {SettingText("skybox_path"), GetSkyBoxPath, SetSkyBoxPath,
     SettingText("The sky box's mesh path; set with a tuple of one path."), nullptr},
    {SettingText("vegetation_enable"), GetVegetationEnable, SetVegetationEnable,
     SettingText("Whether the scene's vegetation is drawn; only True enables."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const PyGetSetDef* SceneSettingsProperties() { return kSettingsProperties; }

}  // namespace zubo::world
