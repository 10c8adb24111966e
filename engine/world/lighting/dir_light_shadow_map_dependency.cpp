// A directional light's shadow camera: fitted to what the active camera sees (the light's caster
// radius 0) or to a fixed box of that radius in front of it; unwarped, or warped when the light's
// LiSPSM switch is on and the view is not along the light.
#include <algorithm>

#include "engine/render/i_camera_base.h"
#include "engine/render/i_light_base.h"
#include "engine/world/space/culling_sphere_set.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_light.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/lighting/shadow_map_dependency.h"
#include "engine/world/lighting/shadow_query.h"
#include "engine/world/space/space_object_kinds.h"

namespace zubo::world {
namespace {

// An object without a node still yields a box, a default-constructed one, so callers get one entry
// per object.
math3d::BoundingBox WorldBox(ISpaceObject& object) {
    ISpaceNode* node = object.GetSpaceNode();
    return node != nullptr ? node->GetBoundingBox(kWorldSpace) : math3d::BoundingBox{};
}

// The four near corners of the view volume and the four where its edges reach the distance.
void ViewCornersTo(render::ICameraBase& camera, float distance, std::vector<Vector3>& corners) {
    const math3d::Frustum& frustum = camera.GetFrustum();
    const Matrix& world = camera.GetWorldMatrix();
    const Vector3 eye = world.GetTranslation();
    const Vector3 forward = world.GetForward().Normalized();
    corners.clear();
    for (int k = 0; k < 4; ++k) {
        // Corners k and k + 4 are taken as the near and far end of the same view edge.
        const Vector3& nearCorner = frustum.corners[k];
        const Vector3& farCorner = frustum.corners[k + 4];
        const float nearDepth = (nearCorner - eye).Dot(forward);
        const float farDepth = (farCorner - eye).Dot(forward);
        // Depths are measured along the view direction, not along the slanted edge, so the cut is
        // a plane facing the camera. With near depth 1, far depth 101 and distance 51 the share is
        // 0.5; a distance past the far plane clamps to 1.
        const float share =
            farDepth > nearDepth ? std::clamp((distance - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f) : 1.0f;
        corners.push_back(nearCorner);
        corners.push_back(nearCorner + (farCorner - nearCorner) * share);
    }
}

// The warp's settings for this frame, its boxes emptied.
void SetWarp(WarpInputs& warp, const Vector3& direction, const Vector3& viewDirection, const Vector3& eye, float rate,
             float fixedExtent) {
    warp.direction = direction;
    warp.viewDirection = viewDirection;
    warp.eye = eye;
    warp.focus.clear();
    warp.casters.clear();
    warp.warpFactor = rate;
    warp.fixedExtent = fixedExtent;
}

// Null without an active camera, and both fits then give up before touching the light.
render::ICameraBase* ViewCamera(IObjectScene& scene) {
    ICamera* active = scene.GetActiveCamera();
    return active != nullptr ? active->GetRenderCamera() : nullptr;
}

}  // namespace

Vector3 DirLightShadowMapDependency::LightDirection() const {
    // Straight down is the starting value and stands if the light writes no direction.
    Vector3 direction(0.0f, -1.0f, 0.0f);
    GetLight().GetWorldDir(direction);
    return direction;
}

bool DirLightShadowMapDependency::Fit(render::ICameraBase& camera) {
    // Both lists are emptied ahead of the early returns, so a failed fit leaves no casters of an
    // earlier frame behind.
    collectedCasters.clear();
    individualCasters.clear();
    IObjectScene* scene = GetServedScene();
    if (scene == nullptr)
        return false;
    float distance = 0.0f, extent = 0.0f;
    bool keepBox = false;
    GetLight().GetShadowCasterInfo(distance, extent, keepBox);
    // Exactly 0 selects the view fit; any other extent selects the box, and only that path uses
    // the distance and the keep flag.
    const bool fitted =
        extent == 0.0f ? FitToView(*scene, camera) : FitToBox(*scene, camera, distance, extent, keepBox);
    if (!fitted)
        return false;
    return ShadowMapDependency::Fit(camera);
}

bool DirLightShadowMapDependency::FitToView(IObjectScene& scene, render::ICameraBase& camera) {
    render::ICameraBase* view = ViewCamera(scene);
    if (view == nullptr)
        return false;
    const Vector3 direction = LightDirection();
    const math3d::Frustum& frustum = view->GetFrustum();
    math3d::BoundingBox casterBox;
    CastShadowQuery casters;
    casters.SetTerrainFlag(false);
    casters.SetInstancingSink(instancing.get());
    casters.SetBoundingBox(&casterBox);
    casters.SetObjectList(&collectedCasters);
    // One cast over the view frustum fills both the caster list and the box around the casters,
    // which the unwarped fit then uses.
    scene.FrustumCast(frustum, casters);
    SortCollected();
    const Vector3 viewDirection = view->GetWorldMatrix().GetForward();
    // The cross product of two unit vectors has the sine of their angle as its length: 1 when the
    // view is square to the light, 0 when it runs along or against it.
    const float sine = direction.Normalized().Cross(viewDirection.Normalized()).Length();
    ShadowFitResult result;
    bool fitted = false;
    // Written as a negated comparison so that a NaN sine, too, takes the unwarped path.
    if (!lispsmEnabled || !(sine > kMinWarpSine)) {
        fitted = FitUnwarped(casterBox, direction, clip, camera, result);
    } else {
        // Receivers are gathered by a second cast over the same frustum, which only the warped fit
        // needs.
        receivers.clear();
        RcvShadowQuery receiving;
        receiving.SetTerrainFlag(false);
        receiving.SetObjectList(&receivers);
        scene.FrustumCast(frustum, receiving);
        SetWarp(warp, direction, viewDirection, view->GetWorldMatrix().GetTranslation(), lispsmRate, 0.0f);
        for (ISpaceObject* object : receivers)
            warp.focus.push_back(WorldBox(*object));
        for (ISpaceObject* object : collectedCasters)
            warp.casters.push_back(WorldBox(*object));
        // The focus covers receivers and casters together, so the caster boxes must be complete
        // before they are appended.
        warp.focus.insert(warp.focus.end(), warp.casters.begin(), warp.casters.end());
        fitted = FitWarped(warp, camera, result);
    }
    // No caster, or a flat one, gives nothing to shadow: the receivers read a zero matrix.
    ApplyToLight(result);
    // The light gets the number of listed casters even when the fit failed, so an empty view
    // reports 0.
    if (render::ILightBase* renderLight = GetLight().GetRenderLight())
        renderLight->SetShadowActive(static_cast<int32_t>(collectedCasters.size()));
    return fitted;
}

bool DirLightShadowMapDependency::FitToBox(IObjectScene& scene, render::ICameraBase& camera, float distance,
                                           float extent, bool keepBox) {
    render::ICameraBase* view = ViewCamera(scene);
    if (view == nullptr)
        return false;
    const Vector3 direction = LightDirection();
    const Matrix& placement = view->GetWorldMatrix();
    // The centre lies ahead of the eye: from (0, 10, 0) looking along +z, a distance of 50 gives
    // (0, 10, 50).
    const Vector3 center = placement.GetTranslation() + placement.GetForward().Normalized() * distance;
    const math3d::BoundingBox box = math3d::BoundingBox::FromCenter(center, Vector3(extent, extent, extent));
    boxCasters.clear();
    AABBCasterQuery casters(boxCasters, instancing.get());
    scene.AabbCast(box, casters, nullptr);
    BoxFitInputs& fit = boxFit;
    fit.direction = direction;
    fit.box = box;
    fit.casters.clear();
    // The view volume is cut at the depth of the box's centre, not at its far side.
    ViewCornersTo(*view, distance, fit.viewCorners);
    fit.keepBox = keepBox;
    // A scale of 1 leaves the width unchanged unless the light supplies its own.
    fit.widthScale = 1.0f;
    GetLight().GetShadowRangeScale(fit.widthScale);
    for (IVisibleObject* object : boxCasters) {
        individualCasters.push_back(object);
        fit.casters.push_back(WorldBox(*object));
    }
    ShadowFitResult result;
    bool fitted = false;
    if (casters.GetCount() != 0) {
        // The query is also given the instancing sink, so its count can be nonzero while no object
        // was listed. The narrowed box then stands in, and the fit has at least one caster box to
        // work with.
        if (fit.casters.empty())
            fit.casters.push_back(NarrowBox(fit));
        const Vector3 viewDirection = placement.GetForward();
        const float sine = direction.Normalized().Cross(viewDirection.Normalized()).Length();
        if (lispsmEnabled && sine > kMinWarpSine) {
            // The box extent goes in as the fixed extent, where the view fit passes 0.
            SetWarp(warp, direction, viewDirection, placement.GetTranslation(), lispsmRate, extent);
            // No receivers are gathered on this path; the narrowed box alone is the focus.
            warp.focus.push_back(NarrowBox(fit));
            warp.casters.assign(fit.casters.begin(), fit.casters.end());
            fitted = FitWarped(warp, camera, result);
        } else {
            fitted = FitBox(fit, camera, result);
        }
    }
    // Runs without casters as well: the result is then still default-constructed, and applying it
    // replaces what the light held from the previous fit.
    ApplyToLight(result);
    if (render::ILightBase* renderLight = GetLight().GetRenderLight())
        renderLight->SetShadowActive(static_cast<int32_t>(casters.GetCount()));
    return fitted;
}

}  // namespace zubo::world
