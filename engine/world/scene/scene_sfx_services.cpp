/*
 * Answers what effects ask by passing each call on to the scene at the moment it is made. Apart
 * from the reference to the scene nothing is kept here, so a switched camera or a changed
 * collision world shows at the next call. The scene builds the one instance on the first request
 * and owns it. Queries that can fail return false or null and leave their out parameter untouched.
 */
#include "engine/world/scene/scene_sfx_services.h"

#include <memory>
#include <vector>

#include "engine/collision/interface/i_scene_col.h"
#include "engine/world/lighting/light.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_lod_groups.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/scene/scene.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_mgr.h"
#include "engine/world/objects/vegetation_mgr.h"

namespace zubo::world {
namespace {

// Null both without an active camera and for a camera without a node, so callers need a single
// check.
ISpaceNode* CameraNode(const Scene& scene) {
    ICamera* camera = scene.GetActiveCamera();
    return camera != nullptr ? camera->GetSpaceNode() : nullptr;
}

}  // namespace

ISfxSceneServices* Scene::GetSfxSceneServices() {
    if (sfxServices == nullptr)
        sfxServices = std::make_unique<SceneSfxServices>(*this);
    return sfxServices.get();
}

bool SceneSfxServices::GetCameraPosition(Vector3& out) {
    ISpaceNode* node = CameraNode(scene);
    if (node == nullptr)
        return false;
    out = node->GetWorldPosition();
    return true;
}

bool SceneSfxServices::GetCameraRotation(math3d::Matrix3& out) {
    ISpaceNode* node = CameraNode(scene);
    if (node == nullptr)
        return false;
    out = node->GetWorldRotation();
    return true;
}

CameraShakeController* SceneSfxServices::GetCameraShakes() {
    // The shakes belong to Camera, not to the ICamera interface, so an active camera of another
    // class gives null, as no camera does.
    auto* camera = dynamic_cast<Camera*>(scene.GetActiveCamera());
    return camera != nullptr ? &camera->GetShakeController() : nullptr;
}

bool SceneSfxServices::AddToLodGroup(SfxBase* effect) {
    ILodGroups* groups = scene.GetLodGroups();
    if (groups == nullptr)
        return false;
    groups->AddEffect(effect);
    return true;
}

void SceneSfxServices::RemoveFromLodGroup(SfxBase* effect) {
    if (ILodGroups* groups = scene.GetLodGroups())
        groups->RemoveEffect(effect);
}

const SceneMacro* SceneSfxServices::GetSceneMacros() {
    const std::vector<SceneMacro>& macros = scene.GetSceneMacros();
    // data() of an empty vector need not be null, hence the explicit test.
    return macros.empty() ? nullptr : macros.data();
}

uint32_t SceneSfxServices::GetSceneMacroCount() { return static_cast<uint32_t>(scene.GetSceneMacros().size()); }

int32_t SceneSfxServices::GetFogType() { return scene.GetEnvironment().fog.type; }

void SceneSfxServices::QueueShutdownNotice(SfxBase* effect) {
    // The cast also gives null for a null object, so without an effect manager the notice is
    // dropped.
    if (auto* effects = dynamic_cast<SfxMgr*>(scene.GetObjectMgr(kEffectObject)))
        effects->QueueShutdown(effect);
}

IVegHitterHost* SceneSfxServices::GetVegHitterHost() { return &scene.GetVegetationMgr(); }

ILight* SceneSfxServices::CreateLight(int32_t kind) { return LightFactory::Instance().Create(kind); }

IWorldRayQuery* SceneSfxServices::GetGroundQuery() {
    // RayQuery fetches the collision scene again, so a pointer kept from here answers false once
    // that scene is gone.
    return scene.GetCollisionScene(false) != nullptr ? this : nullptr;
}

bool SceneSfxServices::RayQuery(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                                int32_t filter, Vector3& hit) {
    collision::ISceneCol* collision = scene.GetCollisionScene(false);
    // The range is checked before the cast: -1, or one past kEqual, counts as a miss and never
    // reaches the collision scene.
    if (collision == nullptr || filter < 0 || filter > static_cast<int32_t>(collision::FilterType::kEqual))
        return false;
    const collision::IColResult& result =
        collision->HitByRay(from, to, colour, mask, group, static_cast<collision::FilterType>(filter));
    if (!result.IsHit())
        return false;
    hit = result.GetHitPoint();
    return true;
}

bool SceneSfxServices::IsObjectDisplayOn() { return scene.AreScriptObjectsVisible(); }

void SceneSfxServices::OrientBillboard(ISpaceObject& object) { scene.OrientBillboard(object); }

}  // namespace zubo::world
