// world.scene's mirror settings: the reflect mode and the mirror culling of its mirror manager.
#include <Python.h>

#include "engine/python/bind/target_property.h"
#include "engine/world/lighting/mirror_mgr.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfProperties;
using python::bind::TargetProperty;

// The scene's mirror manager of a property named so; a deletion is refused once the manager is found.
template <const char* PropertyName>
struct MirrorOwner {
    using Native = MirrorMgr;
    // Finds the manager afresh on each access and keeps no pointer between calls, so a property
    // never acts on the manager of a scene that has since gone.
    static MirrorMgr* Find(PyObject* self) {
        Scene* scene = GuardedScene(self);
        if (scene == nullptr)
            return nullptr;
        // A missing manager and one of another type both come out of the cast as null, so the
        // single check below covers the two cases.
        auto* mirrors = dynamic_cast<MirrorMgr*>(scene->GetObjectMgr(kMirrorObject));
        if (mirrors == nullptr)
            PyErr_SetString(PyExc_RuntimeError, "the scene has no mirror manager");
        return mirrors;
    }
    static void RefuseDeletion(PyObject* self) {
        // When Find fails, its own error stays raised; the TypeError about deletion is set only
        // when there is a manager whose property could be deleted.
        if (Find(self) != nullptr)
            PyErr_Format(PyExc_TypeError, "%s cannot be deleted", PropertyName);
    }
};

// Named arrays because a string literal cannot be a template argument. Each text must match the
// property name in its table row, since the deletion error prints it.
constexpr char kReflect[] = "mirror_reflect";
constexpr char kCullCenter[] = "mirror_cull_center";
constexpr char kCullRadius[] = "mirror_cull_radius";

int GetReflectMode(MirrorMgr& mirrors) { return mirrors.GetReflectMode(); }

bool SetReflectMode(MirrorMgr& mirrors, PyObject* value) {
    const long mode = PyInt_AsLong(value);
    // -1 is both the failure value and a number a script may pass, so PyErr_Occurred tells them
    // apart.
    if (mode == -1 && PyErr_Occurred())
        return false;
    mirrors.SetReflectMode(static_cast<int32_t>(mode));
    return true;
}

PyObject* GetCullCenter(MirrorMgr& mirrors) { return NewScriptVector(mirrors.GetCullCenter()); }

bool SetCullCenter(MirrorMgr& mirrors, PyObject* value) {
    // Checked before the value is read; on a refusal the manager keeps its old centre.
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_RuntimeError, "math3d.vector is needed!");
        return false;
    }
    mirrors.SetCullCenter(ScriptVectorValue(value));
    return true;
}

double GetCullRadius(MirrorMgr& mirrors) { return mirrors.GetCullRadius(); }

bool SetCullRadius(MirrorMgr& mirrors, PyObject* value) {
    const double radius = PyFloat_AsDouble(value);
    // A radius of -1.0 is legal, as 0 or less culls by the view, so the value alone does not prove
    // a failed conversion.
    if (radius == -1.0 && PyErr_Occurred())
        return false;
    mirrors.SetCullRadius(static_cast<float>(radius));
    return true;
}

const PyGetSetDef kMirrorProperties[] = {
    TargetProperty<"mirror_reflect", MirrorOwner<kReflect>, &GetReflectMode, &SetReflectMode>(
        "What the mirrors reflect: MIRROR_REFLECT_NONE, MIRROR_REFLECT_SKY or MIRROR_REFLECT_ALL."),
    TargetProperty<"mirror_cull_center", MirrorOwner<kCullCenter>, &GetCullCenter, &SetCullCenter>(
        "The centre of the mirror culling (a math3d.vector)."),
    TargetProperty<"mirror_cull_radius", MirrorOwner<kCullRadius>, &GetCullRadius, &SetCullRadius>(
        "Mirrors farther than this from the culling centre draw nothing; 0 or less culls by the view."),
    kEndOfProperties,
};

}  // namespace

const PyGetSetDef* SceneMirrorProperties() { return kMirrorProperties; }

}  // namespace zubo::world
