#pragma once

#include "engine/collision/interface/i_collision_python.h"

namespace zubo::collision {

// "ICollision_Python_1_0": the script module's bridge as other modules reach it.
class CollisionPythonBridge final : public ICollisionPython {
public:
    static CollisionPythonBridge& Instance();

    PyObject* WrapSceneCol(ISceneCol* scene) override;
    IColObject* UnwrapColObject(PyObject* object) override;
    void ReleaseSceneCol(PyObject* object) override;
};

}  // namespace zubo::collision
