// world.scene's setting properties: the light-map colours and scales, the scene time, the lowest level
// of detail, the sky box path and the vegetation switch.
#include <Python.h>

#include <string>

#include "engine/world/py_scene.h"
#include "engine/world/scene.h"

namespace zubo::world {
namespace {

using LightmapColor = Scene::LightmapColor;

// The scene a setter works on; null with an error raised for a deletion or a destroyed scene.
Scene* SetterScene(PyObject* self, PyObject* value) {
    // Python calls a setter with a null value for `del scene.attr`. That case is answered first,
    // so the parsing in the setters never meets a null object.
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "the attribute cannot be deleted!");
        return nullptr;
    }
    return GuardedScene(self);
}

// Each `which` in the table makes a getter of its own, so the colour needs no closure and the
// slot's void* stays unused.
template <LightmapColor which>
PyObject* GetColor(PyObject* self, void*) {
    Scene* scene = GuardedScene(self);
    // The record's `saved` member is what scripts read. PyInt_FromSize_t takes an unsigned number
    // and gives a Python long when a C long is too small, so an unsigned 0xFF000000 reads as
    // 4278190080 even where long has 32 bits.
    return scene != nullptr ? PyInt_FromSize_t(scene->GetLightmapColor(which).saved.Pack()) : nullptr;
}

template <LightmapColor which>
int SetColor(PyObject* self, PyObject* value, void*) {
    Scene* scene = SetterScene(self, value);
    unsigned int argb = 0;
    // The scene test must come first, because `value` is null for a deletion. Either failure has
    // already raised its error, so -1 is enough. The "I" format has no overflow check: 0x1FF000000
    // is taken as 0xFF000000.
    if (scene == nullptr || !PyArg_Parse(value, "I", &argb))
        return -1;
    scene->SetLightmapColor(which, argb);
    return 0;
}

// Reads and writes one float of the scene.
template <float (Scene::*get)() const, void (Scene::*set)(float)>
struct FloatProperty {
    // The accessors are template arguments, so each property gets its own pair of static
    // functions, which fit the plain function pointers of PyGetSetDef.
    static PyObject* Get(PyObject* self, void*) {
        Scene* scene = GuardedScene(self);
        return scene != nullptr ? PyFloat_FromDouble((scene->*get)()) : nullptr;
    }
    static int Set(PyObject* self, PyObject* value, void*) {
        Scene* scene = SetterScene(self, value);
        float number = 0.0f;
        // An int converts here as well as a float. On a failed conversion the scene's setter is
        // not reached, so the old value stays.
        if (scene == nullptr || !PyArg_Parse(value, "f", &number))
            return -1;
        (scene->*set)(number);
        return 0;
    }
};

using DirScale = FloatProperty<&Scene::GetLightmapDirScale, &Scene::SetLightmapDirScale>;
using PointScale = FloatProperty<&Scene::GetLightmapPointScale, &Scene::SetLightmapPointScale>;
using SceneTime = FloatProperty<&Scene::GetSceneTime, &Scene::SetSceneTime>;

PyObject* GetMinLodLevel(PyObject* self, void*) {
    Scene* scene = GuardedScene(self);
    return scene != nullptr ? PyInt_FromLong(scene->GetMinLodLevel()) : nullptr;
}

int SetMinLodLevel(PyObject* self, PyObject* value, void*) {
    Scene* scene = SetterScene(self, value);
    int level = 0;
    // The "i" format raises OverflowError outside the range of a C int; inside it the level is
    // passed on as given, negative ones included.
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
    Scene* scene = SetterScene(self, value);
    const char* path = nullptr;
    // PyArg_ParseTuple insists on a tuple: `("a.mesh",)` is accepted, a bare string raises.
    // Reading gives a plain str, so a value read back must be wrapped before it is assigned again.
    if (scene == nullptr || !PyArg_ParseTuple(value, "s", &path))
        return -1;
    // `path` points into the str inside the tuple and is valid only as long as that object lives.
    scene->SetSkyBoxPath(path);
    return 0;
}

PyObject* GetVegetationEnable(PyObject* self, void*) {
    Scene* scene = GuardedScene(self);
    return scene != nullptr ? PyBool_FromLong(scene->GetVegetationSwitch()) : nullptr;
}

// Only True enables.
int SetVegetationEnable(PyObject* self, PyObject* value, void*) {
    Scene* scene = SetterScene(self, value);
    if (scene == nullptr)
        return -1;
    // Identity with the True object decides, not truth: assigning 1 switches the vegetation off
    // and raises nothing.
    scene->SetVegetationSwitch(value == Py_True);
    return 0;
}

// Python 2 declares the name and doc fields as char*, hence the cast; nothing may write through
// these pointers.
char* Text(const char* text) { return const_cast<char*>(text); }

// Python reads the rows up to the first null name, so the all-null row must stay last and new
// properties go before it.
const PyGetSetDef kSettingsProperties[] = {
    {Text("lightmap_env_color"), GetColor<LightmapColor::Environment>, SetColor<LightmapColor::Environment>,
     Text("The light maps' environment colour (ARGB)."), nullptr},
    {Text("lightmap_dir_color"), GetColor<LightmapColor::Directional>, SetColor<LightmapColor::Directional>,
     Text("The light maps' directional colour (ARGB)."), nullptr},
    {Text("lightmap_point_color"), GetColor<LightmapColor::Point>, SetColor<LightmapColor::Point>,
     Text("The light maps' point-light colour (ARGB)."), nullptr},
    {Text("no_lightmap_object_color"), GetColor<LightmapColor::NoLightmap>, SetColor<LightmapColor::NoLightmap>,
     Text("The colour of objects without a light map (ARGB)."), nullptr},
    {Text("lightmap_dir_scale"), DirScale::Get, DirScale::Set, Text("The light maps' directional scale."), nullptr},
    {Text("lightmap_point_scale"), PointScale::Get, PointScale::Set, Text("The light maps' point-light scale."),
     nullptr},
    {Text("scene_time"), SceneTime::Get, SceneTime::Set, Text("The scene's time in seconds, from 0 upward."), nullptr},
    {Text("min_lod_level"), GetMinLodLevel, SetMinLodLevel, Text("The lowest level of detail models take."), nullptr},
    {Text("skybox_path"), GetSkyBoxPath, SetSkyBoxPath, Text("The sky box's mesh path; set with a tuple of one path."),
     nullptr},
    {Text("vegetation_enable"), GetVegetationEnable, SetVegetationEnable,
     Text("Whether the scene's vegetation is drawn; only True enables."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// The type's descriptors keep pointers into the table instead of copies, which its static lifetime
// allows.
const PyGetSetDef* SceneSettingsProperties() { return kSettingsProperties; }

}  // namespace zubo::world
