/*
 * Reads the settings dictionary for a new effect into an EffectPlacement and later applies it to
 * the finished effect. Read comes first and touches no effect; ApplyTo takes the effect from the
 * creation task and passes it with the stored settings to PlaceEffect. The small readers report
 * failure as false with the interpreter's error set, which Read hands straight back.
 */
#include "engine/world/python/sfx_create_options.h"

#include <Python.h>

#include <cstring>

#include "engine/world/python/script_vector.h"
#include "engine/world/model_objects/space_object_creation_task.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/scene/effect_placement.h"
#include "engine/world/scene/scene.h"
#include "engine/world/service/world.h"

namespace zubo::world {
namespace sfx_create_options {
namespace {

constexpr const char* kStringKeys = "Only PyDict with string keys can be used in .";

bool ReadText(PyObject* value, std::string& out) {
    const char* text = PyString_AsString(value);
    if (text == nullptr)
        return false;
    // The characters belong to the Python string, so they are copied to outlast it.
    out = text;
    return true;
}

bool ReadLong(PyObject* value, long& out) {
    out = PyInt_AsLong(value);
    // -1 is both a valid number and the error return, so only a pending interpreter error tells
    // them apart.
    return !(out == -1 && PyErr_Occurred());
}

bool ReadVector(PyObject* value, Vector3& out) {
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return false;
    }
    out = ScriptVectorValue(value);
    return true;
}

}  // namespace
}  // namespace sfx_create_options

using sfx_create_options::ReadLong;
using sfx_create_options::ReadText;
using sfx_create_options::ReadVector;

// Keys arrive in the dictionary's own order, so no setting may rely on another having been read
// before it. A failure stops at the offending entry and leaves the settings read so far in
// placement.
bool SfxCreateOptions::Read(PyObject* dictionary) {
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t at = 0;
    while (PyDict_Next(dictionary, &at, &key, &value)) {
        if (!PyString_Check(key)) {
            PyErr_SetString(PyExc_TypeError, sfx_create_options::kStringKeys);
            return false;
        }
        const char* name = PyString_AS_STRING(key);
        // Stays true for an unknown key, which is how such a key is skipped without an error.
        bool read = true;
        long number = 0;
        if (std::strcmp(name, "shake_percent") == 0) {
            const double percent = PyFloat_AsDouble(value);
            read = !(percent == -1.0 && PyErr_Occurred());
            placement.shakePercent = static_cast<float>(percent);
        } else if (std::strcmp(name, "visible") == 0) {
            read = ReadLong(value, number);
            placement.visible = number != 0;
        } else if (std::strcmp(name, "render_level") == 0) {
            read = ReadLong(value, number);
            placement.renderLevel = static_cast<int32_t>(number);
        } else if (std::strcmp(name, "position") == 0) {
            read = ReadVector(value, placement.position);
        } else if (std::strcmp(name, "scale") == 0) {
            read = ReadVector(value, placement.scale);
        } else if (std::strcmp(name, "caster_model") == 0) {
            read = ReadText(value, placement.model);
            // Naming a caster model is what asks for attachment; a socket or bone on its own
            // leaves attach unchanged.
            placement.attach = true;
        } else if (std::strcmp(name, "common_socket") == 0) {
            read = ReadText(value, placement.socket);
        } else if (std::strcmp(name, "common_bone") == 0) {
            read = ReadText(value, placement.bone);
        } else if (std::strcmp(name, "connect_model") == 0) {
            read = ReadText(value, placement.linkModel);
        } else if (std::strcmp(name, "connect_socket") == 0) {
            read = ReadText(value, placement.linkSocket);
        } else if (std::strcmp(name, "connect_bone") == 0) {
            read = ReadText(value, placement.linkBone);
        }
        if (!read)
            return false;
    }
    return true;
}

// The task's result is read but not cleared, so the script handle can still take the object
// afterwards.
void SfxCreateOptions::ApplyTo(SpaceObjectCreationTask& task) const {
    if (auto* scene = dynamic_cast<Scene*>(World::Instance().GetCurrentWorldScene()))
        PlaceEffect(dynamic_cast<SfxBase*>(task.GetResult()), task.GetName().c_str(), placement, *scene);
}

}  // namespace zubo::world
