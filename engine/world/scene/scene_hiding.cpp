// The hiding volume: models of the "autohide" groups fade out while they stand between the active
// camera and a point, and back in once they are clear of it.
#include <algorithm>
#include <cstring>

#include "engine/render/camera_base.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_fading_model.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/object_group.h"
#include "engine/world/scene/scene.h"

namespace zubo::world {
namespace {

// One clock for all scenes, because it is a variable of this file and not a member. Times taken
// from different clocks do not compare, so a swap while hiding is active distorts the next step.
double (*g_sceneClock)() = common::GetElapsedTimeMs;

constexpr const char* kMemberGroup = "autohide";
constexpr const char* kWholeGroupPrefix = "autohide_";
// Must equal the length of the prefix, underscore included. At nine characters the plain name
// "autohide" does not match, since its string ends where the underscore would be.
constexpr size_t kWholeGroupPrefixLength = 9;

// The blend modes in which a first material still has to be prepared before its alpha is lowered.
// FadeWholeGroup also takes mode 1 as the sign that there is nothing to fade back.
bool IsFadeable(int32_t blendMode) { return blendMode == 1 || blendMode == 3; }

bool Outside(const math3d::Frustum& volume, const math3d::BoundingBox& box) {
    // The test wants centre and half size: a box with min 2 and half extent 3 has its centre at 5
    // and covers 2 to 8.
    return volume.CullsBox(box.min + box.halfExtents, box.halfExtents, true);
}

IFadingModel* AsFadingModel(ISpaceObject* object) {
    return object->GetType() == kModelObject ? dynamic_cast<IFadingModel*>(object) : nullptr;
}

// The alpha of the first sub-mesh's material; false when it has none.
bool FirstAlpha(IFadingModel& model, IFadeMaterial*& first, uint8_t& alpha) {
    // When the result is true the material is not null, so callers may use it without another
    // check.
    first = model.GetFadeMaterial(0);
    return first != nullptr && first->GetAlpha(alpha);
}

}  // namespace

// Null puts the default clock back.
void Scene::SetClock(double (*clock)()) { g_sceneClock = clock != nullptr ? clock : common::GetElapsedTimeMs; }

double Scene::ClockNow() { return g_sceneClock(); }

// Sets up the volume from the camera as it stands now. UpdateAutoHide reuses it unchanged, so this
// has to be called again when the camera or the point moves. On failure an earlier volume and its
// settings stay in force.
bool Scene::HideModes(const Vector3& point, float angleScale, float distanceScale, int32_t minAlpha, float speed,
                      bool fadeBack) {
    ISpaceNode* node = activeCamera != nullptr ? activeCamera->GetSpaceNode() : nullptr;
    if (node == nullptr) {
        common::LogError("Scene::HideModes() failed, active camera not found!");
        return false;
    }
    float nearZ = 0.0f, farZ = 0.0f;
    activeCamera->GetZRange(nearZ, farZ);
    // The far end of the volume. With a near plane of 0.5, a point 20 away and a scale of 0.9 it
    // lies at 18.5, so a scale below 1 can spare models close to the point.
    const float reach = nearZ + (point - node->GetWorldPosition()).Length() * distanceScale;
    // An angleScale below 1 makes the volume narrower than the camera's view, so models near the
    // edge of the picture stay solid.
    const Matrix projection =
        render::CameraBase::MakePerspective(activeCamera->GetFov() * angleScale, activeCamera->GetAspect(), nearZ,
                                            reach, render::DepthRange::MinusOneToOne);
    // The inverse of the camera's world matrix is the view matrix. Combined with the projection it
    // puts the volume in world space, where the model boxes are tested.
    hidingVolume.BuildFromMatrices(Matrix::Identity(), node->GetInverseWorldMatrix() * projection);
    hiding = true;
    hideMinAlpha = minAlpha;
    hideSpeed = speed;
    hideFadeBack = fadeBack;
    // The first fading step counts from here, not from the clock's origin.
    previousHideTime = g_sceneClock();
    return true;
}

void Scene::UpdateAutoHide() {
    if (!hiding)
        return;
    const double now = g_sceneClock();
    // A negative time means there is no earlier moment to measure from; then only the time is
    // stored.
    if (previousHideTime >= 0.0) {
        // More than a full alpha range in one step changes nothing more; a NaN speed steps by nothing.
        const double units = (now - previousHideTime) * hideSpeed * 0.5;
        // Elapsed time times half the speed gives alpha units: 16 ms at speed 0.5 make 4. A NaN is
        // unequal to itself and becomes 0, and the clamp keeps the value within what an int can
        // hold.
        const auto step = units == units ? static_cast<int32_t>(std::clamp(units, -256.0, 256.0)) : 0;
        for (const auto& group : objectGroups) {
            if (group == nullptr)
                continue;
            // The exact name fades the members one by one; a name such as "autohide_roof" fades
            // the group as a single piece.
            const std::string& groupName = group->GetName();
            if (groupName == kMemberGroup)
                FadeGroupMembers(*group, step);
            else if (std::strncmp(groupName.c_str(), kWholeGroupPrefix, kWholeGroupPrefixLength) == 0)
                FadeWholeGroup(*group, step);
        }
    }
    previousHideTime = now;
}

void Scene::FadeGroupMembers(ObjectGroup& group, int32_t step) {
    for (ISpaceObject* member : group.GetMembers()) {
        IFadingModel* model = AsFadingModel(member);
        IVisibleObject* visible = member->AsVisibleObject();
        ISpaceNode* node = member->GetSpaceNode();
        if (model == nullptr || visible == nullptr || node == nullptr)
            continue;
        IFadeMaterial* first = nullptr;
        uint8_t alpha = 0;
        if (!Outside(hidingVolume, node->GetBoundingBox(kWorldSpace))) {
            if (!visible->IsVisible())
                continue;
            // Preparation comes before the alpha is read and changed. The first sub-mesh decides
            // for the whole model.
            if (IFadeMaterial* material = model->GetFadeMaterial(0); material && IsFadeable(material->GetBlendMode()))
                PrepareModelFading(*model);
            if (!FirstAlpha(*model, first, alpha))
                continue;
            // Alpha 200 with a step of 30 gives 170, or 180 if that is the minimum. A minimum
            // above 0 therefore keeps the model visible, while 0 or less lets it fade out and be
            // hidden. The cap at 255 below matters when a negative speed makes the step negative.
            const int32_t faded = std::max(hideMinAlpha, static_cast<int32_t>(alpha) - step);
            if (faded <= 0)
                visible->SetVisible(false, false, false);
            else
                SetModelAlpha(*model, static_cast<uint8_t>(std::min(faded, 255)));
            continue;
        }
        // Without fading back, models that are clear of the volume stay as faded or hidden as they
        // were.
        if (!hideFadeBack)
            continue;
        // Alpha goes to 0 before the model is shown, so it does not flash up at its old alpha.
        if (!visible->IsVisible()) {
            SetModelAlpha(*model, 0);
            visible->SetVisible(true, false, false);
        }
        // Without a saved blend mode there is nothing to restore, so models that were not faded
        // are left alone.
        if (!FirstAlpha(*model, first, alpha) || first->GetSavedBlendMode() == IFadeMaterial::kNoSavedBlendMode)
            continue;
        // At 255 the model is restored instead of being given full alpha: 240 with a step of 20
        // ends the fade.
        const int32_t risen = std::min(255, static_cast<int32_t>(alpha) + step);
        if (risen >= 255)
            RestoreModel(*model);
        else
            SetModelAlpha(*model, static_cast<uint8_t>(std::max(risen, 0)));
    }
}

// The box of the whole group is tested, and one member stands in for the rest: its visibility and
// alpha decide what happens to all of them, which keeps the parts in step.
void Scene::FadeWholeGroup(ObjectGroup& group, int32_t step) {
    ISpaceObject* standIn = nullptr;
    // The first member that can both fade and be shown is taken; a group without one is left
    // alone.
    for (ISpaceObject* member : group.GetMembers()) {
        if (AsFadingModel(member) != nullptr && member->AsVisibleObject() != nullptr) {
            standIn = member;
            break;
        }
    }
    if (standIn == nullptr)
        return;
    // Both pointers were checked in the loop above, so they can be dereferenced here.
    IFadingModel& model = *AsFadingModel(standIn);
    IVisibleObject& visible = *standIn->AsVisibleObject();
    IFadeMaterial* first = nullptr;
    uint8_t alpha = 0;
    if (!Outside(hidingVolume, group.GetBoundingBox())) {
        if (!visible.IsVisible())
            return;
        if (IFadeMaterial* material = model.GetFadeMaterial(0); material && IsFadeable(material->GetBlendMode()))
            group.PrepareFading();
        if (!FirstAlpha(model, first, alpha))
            return;
        const int32_t faded = std::max(hideMinAlpha, static_cast<int32_t>(alpha) - step);
        if (faded <= 0)
            group.HideModels();
        else
            group.SetAlpha(static_cast<uint8_t>(std::min(faded, 255)));
        return;
    }
    if (!hideFadeBack)
        return;
    // A hidden group is first shown transparent, so the rise starts from there.
    if (!visible.IsVisible())
        group.ShowModelsTransparent();
    // The end of the fade is read from the blend mode here, while FadeGroupMembers looks at the
    // saved one.
    if (!FirstAlpha(model, first, alpha) || first->GetBlendMode() == 1)
        return;
    const int32_t risen = std::min(255, static_cast<int32_t>(alpha) + step);
    if (risen >= 255)
        group.RestoreModels();
    else
        group.SetAlpha(static_cast<uint8_t>(std::max(risen, 0)));
}

}  // namespace zubo::world
