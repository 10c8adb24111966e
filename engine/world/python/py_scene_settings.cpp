// world.scene's scene-wide settings: fog and sky fog, weather, shader macros, render quality, level of
// detail, terrain visibility, the activity region, moving and unloading layers, grass collision and the
// GPU particles' positions.
#include <Python.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene.h"
#include "engine/world/python/script_vector.h"

namespace zubo::world {
namespace {

PyObject* SetFog(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    unsigned int type = 0, mode = 0, color = 0;
    // start, end, density, height begin and end, shader density, height-fog density, accumulated density
    // and decay, exponent, maximum value, a last value.
    std::array<float, 12> f = {0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    if (scene == nullptr || !PyArg_ParseTuple(args, "III|ffffffffffff", &type, &mode, &color, &f[0], &f[1], &f[2],
                                              &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11]))
        return nullptr;
    // The type is not kept.
    scene->SetFog(static_cast<int32_t>(mode), color, f);
    Py_RETURN_NONE;
}

PyObject* SetSkyFog(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    if (scene == nullptr || !PyArg_ParseTuple(args, "ffff", &a, &b, &c, &d))
        return nullptr;
    scene->SetSkyFog(a, b, c, d);
    Py_RETURN_NONE;
}

PyObject* SetWeatherInfo(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    unsigned int index = 0;
    float value = 0.0f;
    if (scene == nullptr || !PyArg_ParseTuple(args, "If", &index, &value))
        return nullptr;
    if (index <= 1)
        scene->SetWeatherInfo(static_cast<int32_t>(index), value);
    Py_RETURN_NONE;
}

// A text and its terminator into a 32-byte field; false for one that does not fit.
bool CopyField(char (&field)[SceneMacro::kFieldSize], PyObject* text) {
    const Py_ssize_t length = PyString_GET_SIZE(text);
    if (length >= static_cast<Py_ssize_t>(SceneMacro::kFieldSize))
        return false;
    std::memcpy(field, PyString_AS_STRING(text), static_cast<size_t>(length) + 1);
    return true;
}

PyObject* SetMacros(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    PyObject* dict = nullptr;
    if (scene == nullptr || !PyArg_ParseTuple(args, "O", &dict))
        return nullptr;
    if (!PyDict_Check(dict)) {
        PyErr_SetString(PyExc_TypeError, "dict expected!");
        return nullptr;
    }
    std::vector<SceneMacro> records;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t position = 0;
    while (PyDict_Next(dict, &position, &key, &value)) {
        if (!PyString_Check(key)) {
            PyErr_SetString(PyExc_TypeError, "Only PyDict with string keys can be converted to Shader Macro.");
            return nullptr;
        }
        if (!PyString_Check(value)) {
            PyErr_SetString(PyExc_TypeError, "Only PyDict with string values can be converted to Shader Macro.");
            return nullptr;
        }
        SceneMacro& record = records.emplace_back();
        // A cut name or value would set some other macro: the whole dict is refused.
        if (!CopyField(record.name, key) || !CopyField(record.value, value)) {
            PyErr_SetString(PyExc_TypeError, "Shader macro names and values must be shorter than 32 characters.");
            return nullptr;
        }
    }
    scene->SetSceneMacros(records.data(), static_cast<uint32_t>(records.size()));
    Py_RETURN_NONE;
}

PyObject* CheckInActivityConvex(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    if (scene == nullptr)
        return nullptr;
    PyObject* first = PyTuple_Size(args) > 0 ? PyTuple_GetItem(args, 0) : nullptr;
    Vector3 point{0.0f, 0.0f, 0.0f};
    if (first != nullptr && IsScriptVector(first)) {
        point = ScriptVectorValue(first);
    } else if (first == nullptr || !PyArg_ParseTuple(args, "f|ff", &point.x, &point.y, &point.z)) {
        // Anything else is no point of the region.
        PyErr_Clear();
        Py_RETURN_FALSE;
    }
    return PyBool_FromLong(scene->CheckInActivityConvex(point));
}

PyObject* SetRenderQuality(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    unsigned int quality = 0;
    if (scene == nullptr || !PyArg_ParseTuple(args, "I", &quality))
        return nullptr;
    scene->SetRenderQuality(static_cast<int32_t>(quality));
    Py_RETURN_NONE;
}

PyObject* SetTerrainVisible(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    PyObject* on = nullptr;
    if (scene == nullptr || !PyArg_ParseTuple(args, "O", &on))
        return nullptr;
    const int truth = PyObject_IsTrue(on);
    if (truth < 0)
        return nullptr;
    scene->SetTerrainVisible(truth != 0);
    Py_RETURN_NONE;
}

PyObject* TranslateAll(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    PyObject* offset = nullptr;
    PyObject* updated = Py_False;
    if (scene == nullptr || !PyArg_ParseTuple(args, "O|O", &offset, &updated))
        return nullptr;
    if (!IsScriptVector(offset)) {
        PyErr_SetString(PyExc_TypeError, "Invalid offset type, which should be a math3d.vector3!");
        return nullptr;
    }
    scene->TranslateAll(ScriptVectorValue(offset));
    Py_RETURN_NONE;
}

PyObject* Unload(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    int layer = 0;
    if (scene == nullptr || !PyArg_ParseTuple(args, "i", &layer))
        return nullptr;
    scene->Unload(layer);
    Py_RETURN_NONE;
}

PyObject* SetGrassCollision(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    std::array<float, 4> values = {};
    if (scene == nullptr || !PyArg_ParseTuple(args, "ffff", &values[0], &values[1], &values[2], &values[3]))
        return nullptr;
    scene->SetGrassCollision(values);
    Py_RETURN_NONE;
}

PyObject* SetGpuParticlePositions(PyObject* self, PyObject* args) {
    Scene* scene = GuardedScene(self);
    PyObject* list = nullptr;
    if (scene == nullptr || !PyArg_ParseTuple(args, "O", &list))
        return nullptr;
    if (!PyTuple_Check(list)) {
        PyErr_SetString(PyExc_TypeError, "a tuple of floats is needed!");
        return nullptr;
    }
    // The scene keeps no more than its buffer holds; every item must still be a number.
    const Py_ssize_t count = PyTuple_GET_SIZE(list);
    std::vector<float> values;
    values.reserve(std::min<size_t>(static_cast<size_t>(count), Scene::kGpuParticleFloats));
    for (Py_ssize_t i = 0; i < count; ++i) {
        const double value = PyFloat_AsDouble(PyTuple_GET_ITEM(list, i));
        if (value == -1.0 && PyErr_Occurred())
            return nullptr;
        if (values.size() < Scene::kGpuParticleFloats)
            values.push_back(static_cast<float>(value));
    }
    scene->SetGpuParticlePositions(values.data(), values.size());
    Py_RETURN_NONE;
}

const PyMethodDef kSettingsMethods[] = {
    {"set_fog", SetFog, METH_VARARGS,
     "set_fog(type, mode, color, start=0.0, end=1.0, density=1.0, height_begin=0.0, height_end=0.0, "
     "shader_density=1.0, height_fog_density=0.0, height_fog_acc_density=0.0, height_fog_decay=0.0, exp=1.0, "
     "fog_max_value=1.0, last=0.0): the scene's fog."},
    {"set_skyfog", SetSkyFog, METH_VARARGS,
     "set_skyfog(height_begin, height_fog_density, height_fog_decay, height_fog_acc_density): the sky's fog."},
    {"set_weatherinfo", SetWeatherInfo, METH_VARARGS,
     "set_weatherinfo(index, intensity): index 0 snow, 1 rain; others change nothing."},
    {"set_macros", SetMacros, METH_VARARGS,
     "set_macros(dict): shader macros of str names and values for the scene's models, effects and terrain."},
    {"check_in_activity_convex", CheckInActivityConvex, METH_VARARGS,
     "check_in_activity_convex(point or x, y=0, z=0): whether the point lies in the active region."},
    {"set_render_quality", SetRenderQuality, METH_VARARGS, "set_render_quality(quality): the scene's quality."},
    {"set_terrain_visible", SetTerrainVisible, METH_VARARGS, "set_terrain_visible(on): shows or hides the terrain."},
    {"translate_all", TranslateAll, METH_VARARGS,
     "translate_all(offset, updated=False): moves every layer of the scene by the offset."},
    {"unload", Unload, METH_VARARGS, "unload(layer_id): removes what one load added."},
    {"set_grass_coll", SetGrassCollision, METH_VARARGS,
     "set_grass_coll(x, y, range, amplitude): where and how strongly the grass bends away."},
    {"set_gpu_particle_pos", SetGpuParticlePositions, METH_VARARGS,
     "set_gpu_particle_pos(floats): positions the GPU particles read (a tuple; its first 720 floats are kept)."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* SceneSettingsMethods() { return kSettingsMethods; }

}  // namespace zubo::world
