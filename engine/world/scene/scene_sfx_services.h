#pragma once

#include "engine/world/anim/i_world_ray_query.h"
#include "engine/world/effects/i_sfx_scene.h"

namespace zubo::world {

class Scene;

// What effects ask of their scene, answered by the scene: its active camera and its shakes, its
// level-of-detail groups, its shader macros, its effect manager's shut-down queue, and lights of the
// light factory, and rays against its collision world. The object-display switch is the scene's switch
// of the objects scripts made. Owned by its scene. Main thread.
class SceneSfxServices final : public ISfxSceneServices, public IWorldRayQuery {
public:
    explicit SceneSfxServices(Scene& scene) : scene(scene) {}

    bool GetCameraPosition(Vector3& out) override;
    bool GetCameraRotation(math3d::Matrix3& out) override;
    CameraShakeController* GetCameraShakes() override;
    bool AddToLodGroup(SfxBase* effect) override;
    void RemoveFromLodGroup(SfxBase* effect) override;
    // Null when the scene has none.
    const SceneMacro* GetSceneMacros() override;
    uint32_t GetSceneMacroCount() override;
    int32_t GetFogType() override;
    void QueueShutdownNotice(SfxBase* effect) override;
    bool IsObjectDisplayOn() override;
    IVegHitterHost* GetVegHitterHost() override;
    ILight* CreateLight(int32_t kind) override;
    // Itself while the scene has a collision world.
    IWorldRayQuery* GetGroundQuery() override;
    void OrientBillboard(ISpaceObject& object) override;
    bool RayQuery(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                  int32_t filter, Vector3& hit) override;

private:
    Scene& scene;
};

}  // namespace zubo::world
