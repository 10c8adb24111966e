/*
 * Sets up the scene_col script type and manages the tie between a script object and its collision
 * world. A script that calls the type gets a fresh world from ColSystem, while WrapSceneCol ties a
 * script object to a world that exists already. Both end in BindScriptWrapper, so either side can
 * find the other. Deallocation destroys whatever world is still held, so a world that belongs to a
 * scene must be let go through ForgetSceneCol first.
 */
#include "engine/collision/python/scene_col_script.h"

#include <Python.h>

#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/collision/python/script_wrapper.h"

namespace zubo::collision {
namespace {

PyTypeObject g_sceneColType;

// Destroys a world the script object still holds, the world forgetting the script object first.
void DestroyHeld(PyObject* self) {
    if (auto* scene = static_cast<SceneCol*>(HeldObject(self))) {
        // Both links are cut before Destroy, so nothing that runs during it can reach the world
        // through the script object, or the script object through the slot.
        ClearHeldObject(self);
        scene->GetScriptWrapper().Forget();
        scene->Destroy();
    }
}

int InitialiseSceneCol(PyObject* self, PyObject* args, PyObject*) {
    // Arguments are checked first, so a refused call leaves the held world alone.
    if (!PyArg_ParseTuple(args, ""))
        return -1;
    // A second __init__ gives up the world of the first.
    DestroyHeld(self);
    auto* scene = static_cast<SceneCol*>(ColSystem::Instance().CreateSceneCol());
    BindScriptWrapper(self, scene, scene->GetScriptWrapper());
    return 0;
}

PyObject* RepresentSceneCol(PyObject*) { return PyString_FromString("scene_col"); }

}  // namespace

PyTypeObject& SceneColScriptType() { return g_sceneColType; }

bool AddSceneColType(PyObject* module) {
    python::bind::EngineTypeSpec spec{
        .name = "scene_col",
        .qualifiedName = "collision.scene_col",
        .doc =
            "collision.scene_col(): a collision world with its objects, ray, sweep and overlap queries, impulses "
            "and explosions; a world scene hands out its own as scene.scene_col.",
    };
    spec.weakReferences = true;
    spec.methods = SceneColMethods();
    spec.properties = SceneColProperties();
    spec.repr = RepresentSceneCol;
    spec.init = InitialiseSceneCol;
    spec.dealloc = python::bind::EngineDealloc<DestroyHeld>;
    return python::bind::AddEngineType(module, g_sceneColType, spec);
}

bool IsSceneColScript(PyObject* object) { return IsInstanceOf(object, g_sceneColType); }

PyObject* WrapSceneCol(ISceneCol* world) {
    if (world == nullptr)
        Py_RETURN_NONE;
    auto* scene = static_cast<SceneCol*>(world);
    // The slot hands back a bare pointer, so the caller's reference is added here. Reusing the
    // object keeps one script object per world.
    if (auto* existing = static_cast<PyObject*>(scene->GetScriptWrapper().Get())) {
        Py_INCREF(existing);
        return existing;
    }
    // The type is all zeros until AddSceneColType readies it, and no instance may be made before
    // that.
    if ((g_sceneColType.tp_flags & Py_TPFLAGS_READY) == 0) {
        PyErr_SetString(PyExc_RuntimeError, "the collision module is not loaded!");
        return nullptr;
    }
    PyObject* wrapper = python::bind::NewEngineInstance(g_sceneColType, nullptr, nullptr);
    if (wrapper != nullptr)
        BindScriptWrapper(wrapper, scene, scene->GetScriptWrapper());
    return wrapper;
}

void ForgetSceneCol(PyObject* object) {
    if (!IsSceneColScript(object))
        return;
    // The slot is cleared first, then the hook clears the held pointer; the later deallocation
    // finds null and destroys nothing.
    if (auto* scene = static_cast<SceneCol*>(HeldObject(object)))
        scene->GetScriptWrapper().Forget();
    if (python::bind::DetachHook hook = python::bind::AsEngineInstance(object)->detach)
        hook(object);
}

}  // namespace zubo::collision
