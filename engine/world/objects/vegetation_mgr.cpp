/*
 * Registers vegetation data and hitters, starts the cluster build when the expected data are in,
 * and turns the visible clusters into instanced draws each frame. Data and hitters are not owned:
 * their owner pointer is set on adding and reset on removal, and one that already has an owner is
 * refused. Clusters do own their model and holder, which are released with the manager.
 */
#include "engine/world/objects/vegetation_mgr.h"

#include <algorithm>

#include "engine/math3d/frustum.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/vertex/i_instance_info.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {

VegetationMgr::VegetationMgr(IVegetationModelMaker* maker)
    : SimpleMgr("Vegetation", kVegetationKind), maker(maker), enabled(GetWorldSwitches().vegetation) {}

VegetationMgr::~VegetationMgr() {
    // Entries still registered outlive the manager, so their owner pointers are reset.
    for (VegHitter* hitter : hitters)
        hitter->SetOwner(nullptr);
    for (VegetationData* entry : data)
        entry->SetOwner(nullptr);
    ReleaseClusters();
}

void VegetationMgr::Release() {
    if (!data.empty())
        common::LogWarning("veg not cleared before quit");
    if (!hitters.empty())
        common::LogWarning("veg hitter not cleared before quit");
    delete this;
}

void VegetationMgr::ReleaseClusters() {
    for (auto& [key, clusters] : groups) {
        for (VegetationCluster& cluster : clusters) {
            // Either may be null when a cluster was empty or its build stopped early. The lightmap
            // is not released, as the cluster only borrows it.
            if (cluster.model != nullptr)
                cluster.model->Release();
            if (cluster.holder != nullptr)
                cluster.holder->Release();
        }
    }
    groups.clear();
}

void VegetationMgr::AddHitter(VegHitter* hitter) {
    if (hitter == nullptr || hitter->GetOwner() != nullptr)
        return;
    hitter->SetOwner(this);
    hitters.push_back(hitter);
}

void VegetationMgr::RemoveHitter(VegHitter* hitter) {
    // Compares pointers only, so an unknown or null hitter is ignored without being touched.
    const auto found = std::find(hitters.begin(), hitters.end(), hitter);
    if (found == hitters.end())
        return;
    hitter->SetOwner(nullptr);
    hitters.erase(found);
}

void VegetationMgr::UpdateHitters() {
    if (!enabled || !hittersOn)
        return;
    for (VegHitter* hitter : hitters)
        hitter->ClearChanged();
}

void VegetationMgr::AddVegetationData(VegetationData* entry) {
    if (entry == nullptr || entry->GetOwner() != nullptr)
        return;
    entry->SetOwner(this);
    data.push_back(entry);
    // Builds only when an add brings the list to exactly the expected count, so SetExpectedCount
    // must come before that add.
    if (data.size() == expectedCount)
        BuildClusters();
}

void VegetationMgr::RemoveVegetationData(VegetationData* entry) {
    const auto found = std::find(data.begin(), data.end(), entry);
    if (found == data.end())
        return;
    entry->SetOwner(nullptr);
    // Built clusters stay, as their holders have their own copy of the instance data.
    data.erase(found);
}

void VegetationMgr::FillInstanceBaskets(render::ICameraBase& camera, render::ISceneContext& queue) {
    if (!enabled)
        return;
    const Vector3 eye = camera.GetWorldMatrix().GetTranslation();
    // Ranges are compared squared to avoid roots. The defaults give 1000000 for visible, 250000
    // for full density and 640000 for far, which is 800 units.
    const float visibleSquared = visibleRange * visibleRange;
    const float fullSquared = fullDensityRange * fullDensityRange;
    // 80 % of the visible range.
    const float farSquared = visibleSquared * 16.0f / 25.0f;
    const math3d::Frustum& frustum = camera.GetFrustum();
    const bool hardware = GetWorldSwitches().hardwareInstancing;
    for (auto& [group, clusters] : groups) {
        for (VegetationCluster& cluster : clusters) {
            if (cluster.model == nullptr || cluster.holder == nullptr)
                continue;
            const Vector3 half = cluster.bounds.halfExtents;
            const Vector3 center = cluster.bounds.max - half;
            // Distance is measured in x and z only, so height does not matter.
            const float dx = center.x - eye.x;
            const float dz = center.z - eye.z;
            const float distanceSquared = dx * dx + dz * dz;
            if (frustum.CullsBox(center, half, true) || distanceSquared > visibleSquared)
                continue;
            const uint32_t hash = common::HashStdString(cluster.model->GetFilename());
            // Starts from the allocated count, not last frame's instance count, which would be
            // halved again every frame. Beyond the full-density range 101 pieces become 50.
            uint32_t count = cluster.holder->GetAllocatedCount();
            if (distanceSquared > fullSquared)
                count >>= 1;
            cluster.holder->SetInstanceCount(count);
            cluster.drawnCount = count;
            // Reached when hardware instancing is on for a cluster that was built without it.
            if (hardware && !cluster.initialised) {
                cluster.initialised = true;
                cluster.holder->Upload();
            }
            // Flipping the lowest bit gives far clusters a basket of their own: hash 6 becomes 7.
            const auto key = static_cast<int32_t>(distanceSquared > farSquared ? hash ^ 1u : hash);
            const auto [entry, added] = baskets.emplace(key, cluster.model);
            // The first cluster of a key lends its model and drops last frame's holders from it;
            // later ones only add their holder to that model.
            if (added) {
                cluster.model->RefreshInstanceState();
                cluster.model->ClearInstanceList();
                cluster.model->SetInstanceType(cluster.holder->GetInstancingType());
            }
            entry->second->AddInstanceList(cluster.holder);
        }
    }
    for (const auto& [key, model] : baskets) {
        model->SetSortKeys(sortKeys[0], sortKeys[1]);
        model->FillInstanceData(queue);
    }
    // A key left here would make next frame's emplace fail, and the model's old holders would not
    // be cleared.
    baskets.clear();
}

}  // namespace zubo::world
