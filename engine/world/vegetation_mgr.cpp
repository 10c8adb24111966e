/*
 * Sorts the visible vegetation clusters into baskets by model file and distance band, then has one
 * model per basket draw all its holders. The baskets live for a single call.
 */
#include "engine/world/vegetation_mgr.h"

#include "engine/math3d/frustum.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/vertex/i_instance_info.h"
#include "engine/utils/hashing.h"
#include "engine/world/world_options.h"

namespace zubo::world {

void VegetationMgr::FillInstanceBaskets(render::ICameraBase& camera, render::ISceneContext& queue) {
    if (!enabled)
        return;
    const Vector3 eye = camera.GetWorldMatrix().GetTranslation();
    // Ranges are squared to compare without square roots. Distance is measured in x and z only, so
    // the camera's height does not count.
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
            const float dx = center.x - eye.x;
            const float dz = center.z - eye.z;
            const float distanceSquared = dx * dx + dz * dz;
            if (frustum.CullsBox(center, half, true) || distanceSquared > visibleSquared)
                continue;
            const uint32_t hash = common::HashStdString(cluster.model->GetFilename());
            uint32_t count = cluster.holder->GetAllocatedCount();
            // With the default ranges, a cluster 600 away that has 101 instances draws 50.
            if (distanceSquared > fullSquared)
                count >>= 1;
            cluster.holder->SetInstanceCount(count);
            cluster.drawnCount = count;
            if (hardware && !cluster.initialised) {
                cluster.initialised = true;
                cluster.holder->Upload();
            }
            // Flipping the lowest bit gives the far band its own key: hash 6 becomes 7. With a
            // visible range of 1000 the band starts beyond 800, separately from the halving above.
            const auto key = static_cast<int32_t>(distanceSquared > farSquared ? hash ^ 1u : hash);
            const auto [entry, added] = baskets.emplace(key, cluster.model);
            // Only the first cluster of a key resets the model; doing it for later ones would drop
            // the holders already added. Its model also draws for every later cluster with that
            // key.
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
    baskets.clear();
}

}  // namespace zubo::world
