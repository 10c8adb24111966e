#include "engine/python_world/py_world.h"

#include "engine/python_world/py_scene.h"
#include "engine/python_world/py_space_object.h"

namespace zubo::world {

PyWorld& PyWorld::Instance() {
    static PyWorld world;
    return world;
}

PyTypeObject* PyWorld::GetSpaceObjectType() { return SpaceObjectScriptType(); }

PyTypeObject* PyWorld::GetSceneType() { return SceneScriptType(); }

}  // namespace zubo::world
