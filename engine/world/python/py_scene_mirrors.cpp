// world.scene's mirror settings: the reflect mode and the mirror culling of its mirror manager.
#include <Python.h>

#include "engine/world/lighting/mirror_mgr.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/python/script_vector.h"

namespace zubo::world {
namespace {

MirrorMgr* GuardedMirrors(PyObject* self) {
    Scene* scene = GuardedScene(self);
    if (scene == nullptr)
        return nullptr;
    auto* mirrors = dynamic_cast<MirrorMgr*>(scene->GetObjectMgr(kMirrorObject));
    if (mirrors == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "the scene has no mirror manager");
    return mirrors;
}

bool Deleting(PyObject* value, const char* name) {
    if (value != nullptr)
        return false;
    PyErr_Format(PyExc_TypeError, "%s cannot be deleted", name);
    return true;
}

PyObject* GetReflectMode(PyObject* self, void*) {
    MirrorMgr* mirrors = GuardedMirrors(self);
    return mirrors != nullptr ? PyInt_FromLong(mirrors->GetReflectMode()) : nullptr;
}

int SetReflectMode(PyObject* self, PyObject* value, void*) {
    MirrorMgr* mirrors = GuardedMirrors(self);
    if (mirrors == nullptr || Deleting(value, "mirror_reflect"))
        return -1;
    const long mode = PyInt_AsLong(value);
    if (mode == -1 && PyErr_Occurred())
        return -1;
    mirrors->SetReflectMode(static_cast<int32_t>(mode));
    return 0;
}

PyObject* GetCullCenter(PyObject* self, void*) {
    MirrorMgr* mirrors = GuardedMirrors(self);
    return mirrors != nullptr ? NewScriptVector(mirrors->GetCullCenter()) : nullptr;
}

int SetCullCenter(PyObject* self, PyObject* value, void*) {
    MirrorMgr* mirrors = GuardedMirrors(self);
    if (mirrors == nullptr || Deleting(value, "mirror_cull_center"))
        return -1;
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return -1;
    }
    mirrors->SetCullCenter(ScriptVectorValue(value));
    return 0;
}

PyObject* GetCullRadius(PyObject* self, void*) {
    MirrorMgr* mirrors = GuardedMirrors(self);
    return mirrors != nullptr ? PyFloat_FromDouble(mirrors->GetCullRadius()) : nullptr;
}

int SetCullRadius(PyObject* self, PyObject* value, void*) {
    MirrorMgr* mirrors = GuardedMirrors(self);
    if (mirrors == nullptr || Deleting(value, "mirror_cull_radius"))
        return -1;
    const double radius = PyFloat_AsDouble(value);
    if (radius == -1.0 && PyErr_Occurred())
        return -1;
    mirrors->SetCullRadius(static_cast<float>(radius));
    return 0;
}

PyGetSetDef kMirrorProperties[] = {
    {const_cast<char*>("mirror_reflect"), GetReflectMode, SetReflectMode,
     const_cast<char*>("What the mirrors reflect: MIRROR_REFLECT_NONE, MIRROR_REFLECT_SKY or MIRROR_REFLECT_ALL."),
     nullptr},
    {const_cast<char*>("mirror_cull_center"), GetCullCenter, SetCullCenter,
     const_cast<char*>("The centre of the mirror culling (a math3d.vector)."), nullptr},
    {const_cast<char*>("mirror_cull_radius"), GetCullRadius, SetCullRadius,
     const_cast<char*>("Mirrors farther than this from the culling centre draw nothing; 0 or less culls by the "
                       "view."),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const PyGetSetDef* SceneMirrorProperties() { return kMirrorProperties; }

}  // namespace zubo::world
