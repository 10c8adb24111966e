// A point light's shadow camera: the box its range reaches, seen from below it along +z.
#include "engine/render/i_camera_base.h"
#include "engine/render/i_light_base.h"
#include "engine/world/space/culling_sphere_set.h"
#include "engine/world/space/i_light.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/lighting/shadow_map_dependency.h"
#include "engine/world/lighting/shadow_query.h"

namespace zubo::world {
namespace {

// A near plane of 0 would keep the camera's previous one.
constexpr float kPointNearClip = 0.001f;

// Builds the camera's placement in the world and inverts it into a view matrix; the translation
// has to be set before the inversion.
Matrix PlacedAlongZ(const Vector3& eye) {
    Matrix view = Matrix::FromDirectionAndUp(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f));
    view.SetTranslation(eye);
    view.Inverse();
    return view;
}

}  // namespace

bool PointLightShadowMapDependency::Fit(render::ICameraBase& camera) {
    // Cleared ahead of the early return, so a failed fit leaves no casters from the last one.
    collectedCasters.clear();
    individualCasters.clear();
    IObjectScene* scene = GetServedScene();
    ISpaceNode* node = GetLight().GetSpaceNode();
    render::ILightBase* renderLight = GetLight().GetRenderLight();
    if (scene == nullptr || node == nullptr || renderLight == nullptr)
        return false;
    const float range = renderLight->GetRange();
    const Vector3 position = node->GetWorldPosition();
    // Pulling the eye back by the range centres the box on the light: with a range of 5 the box is
    // 10 wide and high, and its depth runs from about 5 before the light to 5 behind it.
    camera.SetViewMatrix(PlacedAlongZ(position - Vector3(0.0f, 0.0f, range)));
    camera.SetOrthographic(2.0f * range, 2.0f * range, kPointNearClip, 2.0f * range);
    math3d::BoundingBox reached;
    CastShadowQuery casters;
    casters.SetTerrainFlag(false);
    casters.SetInstancingSink(instancing.get());
    casters.SetBoundingBox(&reached);
    casters.SetObjectList(&collectedCasters);
    scene->FrustumCast(camera.GetFrustum(), casters);
    SortCollected();
    Vector3 offset;
    GetLight().GetShadowBias(offset);
    ShadowFitResult result;
    // The view handed to the light starts at its biased position, without the pull back. It
    // replaces the camera's view only after the cast, which needs the frustum of the first one.
    result.view = PlacedAlongZ(position + offset);
    result.shadowMatrix = result.view;
    camera.SetViewMatrix(result.view);
    ApplyToLight(result);
    return ShadowMapDependency::Fit(camera);
}

}  // namespace zubo::world
