#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/scene_col.h"

namespace zubo::collision::testing {

// A scene world of the collision system for one test, destroyed with it.
class SceneWorld {
public:
    SceneWorld() : scene(*static_cast<SceneCol*>(ColSystem::Instance().CreateSceneCol())) {}
    ~SceneWorld() { scene.Destroy(); }
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    // A body of the system put into the world; the world holds it, the test's reference is dropped.
    ColObject* Add(IColObject* object, const Vector3& position) {
        auto* body = dynamic_cast<ColObject*>(object);
        body->SetPosition(position);
        scene.AddObject(body);
        body->Release();
        return body;
    }
    ColObject* AddBox(const Vector3& half, const Vector3& position, float mass = 0.0f) {
        return Add(ColSystem::Instance().CreateBox(half.x, half.y, half.z, mass), position);
    }

    SceneCol& scene;
};

}  // namespace zubo::collision::testing
