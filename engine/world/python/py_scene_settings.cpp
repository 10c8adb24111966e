// world.scene's scene-wide settings: fog and sky fog, weather, shader macros, render quality, level of
// detail, terrain visibility, the activity region, moving and unloading layers, grass collision and the
// GPU particles' positions.
#include <Python.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene.h"
#include "engine/world/python/script_vector.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::UnparsedTargetFunction;

// The type is not kept. The twelve values: start, end, density, height begin and end, shader density,
// height-fog density, accumulated density and decay, exponent, maximum value, a last value.
void SetFog(Scene& scene, unsigned int, unsigned int mode, unsigned int color, float f0, float f1, float f2, float f3,
            float f4, float f5, float f6, float f7, float f8, float f9, float f10, float f11) {
    // The twelve values keep the script's order. set_fog(0, 1, color, 10, 200) hands over {10,
    // 200, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0}, with the defaults from the method table filling the
    // rest. The unnamed type parameter must stay, since the format still parses three leading
    // integers.
    scene.SetFog(static_cast<int32_t>(mode), color, {f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11});
}

void SetSkyFog(Scene& scene, float a, float b, float c, float d) { scene.SetSkyFog(a, b, c, d); }

void SetWeatherInfo(Scene& scene, unsigned int index, float value) {
    // A script's -1 arrives as 4294967295 through the "I" format, so this one comparison refuses
    // negative indices as well.
    if (index <= 1)
        scene.SetWeatherInfo(static_cast<int32_t>(index), value);
}

// A text and its terminator into a 32-byte field; false for one that does not fit.
bool CopyField(char (&field)[SceneMacro::kFieldSize], PyObject* text) {
    const Py_ssize_t length = PyString_GET_SIZE(text);
    // The test is strict to leave room for the terminator: 31 characters fill the 32 bytes
    // exactly, and 32 are refused.
    if (length >= static_cast<Py_ssize_t>(SceneMacro::kFieldSize))
        return false;
    // A Python str keeps a zero byte after its last character, so copying length + 1 bytes brings
    // the terminator along.
    std::memcpy(field, PyString_AS_STRING(text), static_cast<size_t>(length) + 1);
    return true;
}

// The whole dict is converted first and the scene is called once at the end, so a bad entry
// anywhere leaves the scene's present macros untouched.
PyObject* SetMacros(Scene& scene, PyObject* dict) {
    if (!PyDict_Check(dict)) {
        PyErr_SetString(PyExc_TypeError, "dict expected!");
        return nullptr;
    }
    std::vector<SceneMacro> records;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t position = 0;
    // PyDict_Next lends its references, so nothing is released here. The dict must not change
    // during the walk, and no step in the loop adds or removes entries.
    while (PyDict_Next(dict, &position, &key, &value)) {
        if (!PyString_Check(key)) {
            PyErr_SetString(PyExc_TypeError, "Only PyDict with string keys can be converted to Shader Macro.");
            return nullptr;
        }
        if (!PyString_Check(value)) {
            PyErr_SetString(PyExc_TypeError, "Only PyDict with string values can be converted to Shader Macro.");
            return nullptr;
        }
        // The reference is good only until the next emplace_back, which may move the records. A
        // record left half filled by a refusal goes away with the vector.
        SceneMacro& record = records.emplace_back();
        // A cut name or value would set some other macro: the whole dict is refused.
        if (!CopyField(record.name, key) || !CopyField(record.value, value)) {
            PyErr_SetString(PyExc_TypeError, "Shader macro names and values must be shorter than 32 characters.");
            return nullptr;
        }
    }
    // The array lives only until this function returns. An empty dict arrives as a count of zero,
    // where the data pointer may be null.
    scene.SetSceneMacros(records.data(), static_cast<uint32_t>(records.size()));
    Py_RETURN_NONE;
}

// Takes the raw argument tuple because the point comes in two forms. A vector in first place is
// used and later arguments are ignored; otherwise one to three numbers are parsed, so (5.0) tests
// the point (5, 0, 0). Wrong arguments give False rather than an exception.
PyObject* CheckInActivityConvex(Scene& scene, PyObject* args) {
    // The size is asked first because PyTuple_GetItem raises on an empty tuple. The item is
    // borrowed and needs no release.
    PyObject* first = PyTuple_Size(args) > 0 ? PyTuple_GetItem(args, 0) : nullptr;
    Vector3 point{0.0f, 0.0f, 0.0f};
    if (first != nullptr && IsScriptVector(first)) {
        point = ScriptVectorValue(first);
    } else if (first == nullptr || !PyArg_ParseTuple(args, "f|ff", &point.x, &point.y, &point.z)) {
        // Anything else is no point of the region.
        PyErr_Clear();
        // The parse error has to be cleared before a normal result is returned, or it would
        // surface later at some unrelated Python call.
        Py_RETURN_FALSE;
    }
    return PyBool_FromLong(scene.CheckInActivityConvex(point));
}

// The cast undoes the unsigned parse for negative numbers: -1 comes in as 4294967295 and is -1
// again for the scene.
void SetRenderQuality(Scene& scene, unsigned int quality) { scene.SetRenderQuality(static_cast<int32_t>(quality)); }

PyObject* SetTerrainVisible(Scene& scene, PyObject* on) {
    // Any object is accepted and judged by its truth, which may run script code. A result of -1
    // means that code raised, so the exception is passed on and the visibility stays as it was.
    const int truth = PyObject_IsTrue(on);
    if (truth < 0)
        return nullptr;
    scene.SetTerrainVisible(truth != 0);
    Py_RETURN_NONE;
}

// The second argument is accepted and ignored. It has to stay in the signature because the "O|O"
// format still hands it over.
PyObject* TranslateAll(Scene& scene, PyObject* offset, PyObject*) {
    if (!IsScriptVector(offset)) {
        PyErr_SetString(PyExc_TypeError, "Invalid offset type, which should be a math3d.vector3!");
        return nullptr;
    }
    scene.TranslateAll(ScriptVectorValue(offset));
    Py_RETURN_NONE;
}

void UnloadLayer(Scene& scene, int layer) { scene.Unload(layer); }

void SetGrassCollision(Scene& scene, float x, float y, float range, float amplitude) {
    scene.SetGrassCollision({x, y, range, amplitude});
}

// Only a tuple is taken; a list raises. The values are gathered before the scene is called, so a
// bad item keeps the old positions.
PyObject* SetGpuParticlePositions(Scene& scene, PyObject* list) {
    if (!PyTuple_Check(list)) {
        PyErr_SetString(PyExc_TypeError, "a tuple of floats is needed!");
        return nullptr;
    }
    // The scene keeps no more than its buffer holds; every item must still be a number.
    const Py_ssize_t count = PyTuple_GET_SIZE(list);
    std::vector<float> values;
    // The reservation is capped as well: a tuple of 10000 items reserves room for 720 floats, not
    // 10000.
    values.reserve(std::min<size_t>(static_cast<size_t>(count), Scene::kGpuParticleFloats));
    for (Py_ssize_t i = 0; i < count; ++i) {
        const double value = PyFloat_AsDouble(PyTuple_GET_ITEM(list, i));
        // PyFloat_AsDouble returns -1.0 both on failure and for a real -1.0, so only the pending
        // exception tells them apart.
        if (value == -1.0 && PyErr_Occurred())
            return nullptr;
        // The loop goes on past the cap without storing, so item 721 is dropped but still has to
        // convert.
        if (values.size() < Scene::kGpuParticleFloats)
            values.push_back(static_cast<float>(value));
    }
    // Passes the number of floats kept, which is zero for an empty tuple.
    scene.SetGpuParticlePositions(values.data(), values.size());
    Py_RETURN_NONE;
}

// In set_fog the twelve defaults pair with the twelve optional "f" letters by position. A new
// value needs a format letter, a default and a parameter at the same place in SetFog.
const PyMethodDef kSettingsMethods[] = {
    TargetFunction<"set_fog", "III|ffffffffffff", SceneOwner, &SetFog, Real(0.0f), Real(1.0f), Real(1.0f), Real(0.0f),
                   Real(0.0f), Real(1.0f), Real(0.0f), Real(0.0f), Real(0.0f), Real(1.0f), Real(1.0f), Real(0.0f)>(
        "set_fog(type, mode, color, start=0.0, end=1.0, density=1.0, height_begin=0.0, height_end=0.0, "
        "shader_density=1.0, height_fog_density=0.0, height_fog_acc_density=0.0, height_fog_decay=0.0, exp=1.0, "
        "fog_max_value=1.0, last=0.0): the scene's fog."),
    TargetFunction<"set_skyfog", "ffff", SceneOwner, &SetSkyFog>(
        "set_skyfog(height_begin, height_fog_density, height_fog_decay, height_fog_acc_density): the sky's fog."),
    TargetFunction<"set_weatherinfo", "If", SceneOwner, &SetWeatherInfo>(
        "set_weatherinfo(index, intensity): index 0 snow, 1 rain; others change nothing."),
    TargetFunction<"set_macros", "O", SceneOwner, &SetMacros>(
        "set_macros(dict): shader macros of str names and values for the scene's models, effects and terrain."),
    UnparsedTargetFunction<"check_in_activity_convex", SceneOwner, &CheckInActivityConvex>(
        "check_in_activity_convex(point or x, y=0, z=0): whether the point lies in the active region."),
    TargetFunction<"set_render_quality", "I", SceneOwner, &SetRenderQuality>(
        "set_render_quality(quality): the scene's quality."),
    TargetFunction<"set_terrain_visible", "O", SceneOwner, &SetTerrainVisible>(
        "set_terrain_visible(on): shows or hides the terrain."),
    TargetFunction<"translate_all", "O|O", SceneOwner, &TranslateAll, nullptr>(
        "translate_all(offset, updated=False): moves every layer of the scene by the offset."),
    TargetFunction<"unload", "i", SceneOwner, &UnloadLayer>("unload(layer_id): removes what one load added."),
    TargetFunction<"set_grass_coll", "ffff", SceneOwner, &SetGrassCollision>(
        "set_grass_coll(x, y, range, amplitude): where and how strongly the grass bends away."),
    TargetFunction<"set_gpu_particle_pos", "O", SceneOwner, &SetGpuParticlePositions>(
        "set_gpu_particle_pos(floats): positions the GPU particles read (a tuple; its first 720 floats are kept)."),
    kEndOfTable,
};

}  // namespace

const PyMethodDef* SceneSettingsMethods() { return kSettingsMethods; }

}  // namespace zubo::world
