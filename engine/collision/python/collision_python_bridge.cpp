/*
 * Forwards the bridge's calls to the free functions of the script types and keeps no state of its
 * own.
 */
#include "engine/collision/python/collision_python_bridge.h"

#include "engine/collision/bullet/col_object.h"
#include "engine/collision/python/col_object_script.h"
#include "engine/collision/python/scene_col_script.h"

namespace zubo::collision {

CollisionPythonBridge& CollisionPythonBridge::Instance() {
    static CollisionPythonBridge bridge;
    return bridge;
}

// The namespace is needed: the bare name would find this member and call itself without end.
PyObject* CollisionPythonBridge::WrapSceneCol(ISceneCol* scene) { return collision::WrapSceneCol(scene); }

IColObject* CollisionPythonBridge::UnwrapColObject(PyObject* object) { return ColObjectOfScript(object); }

void CollisionPythonBridge::ReleaseSceneCol(PyObject* object) { ForgetSceneCol(object); }

}  // namespace zubo::collision
