/*
 * Ties a planar mirror of the renderer to a node in a scene. Entering a scene registers the mirror
 * as a render dependency; Render then finds the reflection plane, updates the planar mirror and
 * has the scene's mirror manager draw into it. The materials of the listed groups receive the
 * resulting texture through ShowReflection, again after a change of quality or when reflection is
 * switched on. The manager is looked up through the node's scene at each use, so a mirror without
 * a node does not draw.
 */
#include "engine/world/lighting/mirror.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>

#include "engine/render/i_camera_base.h"
#include "engine/render/i_material_group.h"
#include "engine/render/mirror/i_planar_mirror.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/lighting/mirror_mgr.h"
#include "engine/world/lighting/mirror_visibility.h"
#include "engine/world/space/render_dependency_ids.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"

namespace zubo::world {
namespace {

// The material controller through which mirrors show their reflection.
constexpr uint32_t kReflectionController = 3;
constexpr const char* kReflectionTexture = "TexReflection";

// The number the next unnamed mirror takes; loaded names move it past theirs.
std::atomic<int32_t> g_nextNumber{0};

// Names of the form "mirror_<n>" keep the counter ahead of them: after "mirror_7" the counter is
// at least 8, so an unnamed mirror cannot take 7 again. Other names are returned without touching
// it.
std::string NameMirror(const char* name) {
    if (name == nullptr) {
        char text[32];
        std::snprintf(text, sizeof(text), "mirror_%d", g_nextNumber.fetch_add(1));
        return text;
    }
    int number = 0;
    // INT_MAX is left out because number + 1 would overflow.
    if (std::sscanf(name, "mirror_%d", &number) == 1 && number >= 0 && number < INT_MAX) {
        int32_t seen = g_nextNumber.load();
        // A failed exchange reloads seen, so the loop ends once the counter is high enough,
        // whoever raised it, and never lowers it.
        while (seen < number + 1 && !g_nextNumber.compare_exchange_weak(seen, number + 1)) {
        }
    }
    return name;
}

IObjectScene* SceneOf(const ISpaceNode* node) {
    return node != nullptr ? dynamic_cast<IObjectScene*>(node->GetScene()) : nullptr;
}

// Null for a null scene, and also when the object manager under kMirrorObject is not a MirrorMgr;
// callers treat both as no manager.
MirrorMgr* MirrorMgrOf(IObjectScene* scene) {
    return scene != nullptr ? dynamic_cast<MirrorMgr*>(scene->GetObjectMgr(kMirrorObject)) : nullptr;
}

}  // namespace

Mirror::Mirror(const char* name, render::IPlanarMirror* planar) : planar(planar), id(TakeRenderDependencyId()) {
    SetName(NameMirror(name).c_str());
}

// Gives back what the mirror holds: one reference for each group still listed, the planar mirror
// taken by the constructor, and the dependency id.
Mirror::~Mirror() {
    for (render::IMaterialGroup* group : reflectObjects)
        group->Release();
    if (planar != nullptr)
        planar->Release();
    GiveRenderDependencyId(id);
}

void Mirror::Release() {
    if (--references >= 1)
        return;
    // The node is made to let go before the delete, or it would keep a pointer to a destroyed
    // object.
    if (ISpaceNode* node = GetSpaceNode())
        node->DetachObject();
    delete this;
}

void Mirror::OnEnterScene(INodeScene* scene) {
    SpaceObject<IMirror>::OnEnterScene(scene);
    if (auto* served = dynamic_cast<IObjectScene*>(scene))
        served->AddRenderDependency(this);
    if (planar != nullptr) {
        planar->SetActive(true);
        // The manager is found from the scene passed in, not from the node as Manager() does. A
        // scene without a manager leaves the flag on.
        const MirrorMgr* mgr = MirrorMgrOf(dynamic_cast<IObjectScene*>(scene));
        planar->SetFlag(mgr == nullptr || mgr->GetReflectMode() != MirrorMgr::kReflectNone);
    }
}

void Mirror::OnLeaveScene(INodeScene* scene) {
    SpaceObject<IMirror>::OnLeaveScene(scene);
    if (auto* served = dynamic_cast<IObjectScene*>(scene))
        served->RemoveRenderDependency(this);
    if (planar != nullptr)
        planar->SetActive(false);
}

void Mirror::SetQuality(int32_t quality) {
    if (planar == nullptr)
        return;
    // Read as unsigned, -1 is above the highest level too.
    planar->SetQuality(static_cast<uint32_t>(quality));
    for (render::IMaterialGroup* group : reflectObjects)
        ShowReflection(*group);
}

int32_t Mirror::GetQuality() const { return planar != nullptr ? static_cast<int32_t>(planar->GetQuality()) : 0; }

void Mirror::SetBackGroundProp(const std::array<float, 4>& value) {
    if (planar != nullptr)
        planar->SetParamA(value.data());
}

std::array<float, 4> Mirror::GetBackGroundProp() const {
    std::array<float, 4> value{};
    if (planar != nullptr)
        planar->GetParamA(value.data());
    return value;
}

void Mirror::SetBackGroundMove(const std::array<float, 4>& value) {
    if (planar != nullptr)
        planar->SetParamB(value.data());
}

std::array<float, 4> Mirror::GetBackGroundMove() const {
    std::array<float, 4> value{};
    if (planar != nullptr)
        planar->GetParamB(value.data());
    return value;
}

void Mirror::SetUuid(const Uuid& value) {
    if (ISpaceNode* node = GetSpaceNode())
        node->SetIdentifier(value);
}

IMirror::Uuid Mirror::GetUuid() const {
    const ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetIdentifier() : Uuid{};
}

MirrorMgr* Mirror::Manager() const { return MirrorMgrOf(SceneOf(GetSpaceNode())); }

// Uses planar without a check, so callers must have made sure it is not null. Without a manager,
// or while the mode is kReflectNone, the material is left as it is.
void Mirror::ShowReflection(render::IMaterialGroup& group) {
    static const uint32_t key = common::HashString(kReflectionTexture);
    const MirrorMgr* mgr = Manager();
    if (mgr == nullptr || mgr->GetReflectMode() == MirrorMgr::kReflectNone)
        return;
    if (render::IMaterialController* controller = group.GetController(kReflectionController))
        controller->SetTexture(key, planar->GetTexture(), kReflectionTexture);
}

// A null or already listed group is ignored, and so is any group when there is no planar mirror.
// One added while reflection is off is still listed, and gets its texture from a later
// SetReflection(true).
void Mirror::AddReflectObject(render::IMaterialGroup* group) {
    if (group == nullptr || planar == nullptr ||
        std::find(reflectObjects.begin(), reflectObjects.end(), group) != reflectObjects.end())
        return;
    ShowReflection(*group);
    group->AddRef();
    reflectObjects.push_back(group);
}

bool Mirror::RemoveReflectObject(render::IMaterialGroup* group) {
    const auto found = std::find(reflectObjects.begin(), reflectObjects.end(), group);
    if (group == nullptr || found == reflectObjects.end())
        return false;
    if (render::IMaterialController* controller = group->GetController(kReflectionController))
        controller->Reset(false);
    reflectObjects.erase(found);
    // Released last, since this may be the group's final reference and the controller above still
    // needs it.
    group->Release();
    return true;
}

// For switching on, the manager's mode must already be changed: ShowReflection asks for it and
// would otherwise set no texture.
void Mirror::SetReflection(bool on) {
    if (planar == nullptr)
        return;
    planar->SetFlag(on);
    for (render::IMaterialGroup* group : reflectObjects) {
        if (on) {
            ShowReflection(*group);
        } else if (render::IMaterialController* controller = group->GetController(kReflectionController)) {
            controller->Reset(false);
        }
    }
}

void Mirror::Render() {
    ISpaceNode* node = GetSpaceNode();
    IObjectScene* scene = SceneOf(node);
    MirrorMgr* mgr = MirrorMgrOf(scene);
    // A manager is found only through a node and its scene, so past this test both are non-null
    // and are used unchecked below.
    if (planar == nullptr || mgr == nullptr || mgr->GetReflectMode() == MirrorMgr::kReflectNone)
        return;
    ICamera* camera = scene->GetActiveCamera();
    render::ICameraBase* view = camera != nullptr ? camera->GetRenderCamera() : nullptr;
    if (view == nullptr)
        return;
    MirrorPlacement placement;
    placement.position = node->GetWorldPosition();
    placement.rotation = node->GetWorldRotation();
    placement.scale = node->GetWorldScale();
    std::array<float, 4> plane{};
    // Without a plane the mirror skips this frame: the texture is not redrawn and used is not set.
    if (!FindReflectionPlane(mgr->GetCulling(), placement, view->GetWorldMatrix().GetTranslation(), view->GetFrustum(),
                             plane))
        return;
    // The planar mirror takes the plane and the camera's matrices before anything is drawn into
    // its scene context.
    planar->Update(plane.data(), view->GetViewMatrix(), view->GetProjection(false));
    // Stays set until ClearUsed, and is set even if there turns out to be no scene context to draw
    // into.
    used = true;
    mgr->GatherReflected();
    if (render::ISceneContext* reflection = planar->GetSceneContext())
        mgr->DrawReflected(*reflection);
}

}  // namespace zubo::world
