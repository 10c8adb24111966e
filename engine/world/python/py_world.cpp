/*
 * Answers requests for a script type, or for the scene behind a script object, by passing them on
 * to the free functions of the matching script class, through one process-wide instance that is
 * built on its first use.
 */
#include "engine/world/python/py_world.h"

#include "engine/world/python/py_model.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/scene/scene.h"

namespace zubo::world {

PyWorld& PyWorld::Instance() {
    static PyWorld world;
    return world;
}

PyTypeObject* PyWorld::GetSpaceObjectType() { return SpaceObjectScriptType(); }

PyTypeObject* PyWorld::GetVisibleObjectType() { return VisibleObjectScriptType(); }

PyTypeObject* PyWorld::GetSceneType() { return SceneScriptType(); }

PyTypeObject* PyWorld::GetModelType() { return ModelScriptType(); }

IScene* PyWorld::GetSceneOfScript(PyObject* scene) { return SceneOfScript(scene); }

}  // namespace zubo::world
