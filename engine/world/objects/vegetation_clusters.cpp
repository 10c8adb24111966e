// Building the clusters of a scene's vegetation once all its chunks' data have arrived.
#include <algorithm>
#include <cstring>
#include <random>

#include "engine/render/vertex/i_instance_info.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/world/model_objects/model_instance_basket.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// Floats whose bits are 0xFEFFFFFF and 0x7EFFFFFF: a box that any point grows.
constexpr float kEmptyMax = -1.70141173e38f;
// This is half the largest float, so max minus min of an empty box is still finite. As max starts
// below min, the first merged box sets every side.
constexpr float kEmptyMin = 1.70141173e38f;

math3d::BoundingBox EmptyBox() {
    math3d::BoundingBox box;
    box.max = {kEmptyMax, kEmptyMax, kEmptyMax};
    box.min = {kEmptyMin, kEmptyMin, kEmptyMin};
    return box;
}

// The instancing type of a lighting kind; 0 for a kind without one.
uint32_t InstancingTypeOf(int32_t kind, bool hardware) {
    // These two kinds share a type because their pieces have the same 64-byte layout; own-colour
    // pieces take 80 bytes.
    if (kind == 0 || kind == VegetationInstance::kLightmapped)
        return hardware ? 2 : 8;
    if (kind == VegetationInstance::kOwnColour)
        return hardware ? 9 : 10;
    return 0;
}

// Writes 16 floats per piece: 4 of lighting, then 12 of placement. The coloured types put 4 more
// in front, the last of them the density. Any other type gets no stream at all.
void WriteInstanceData(render::IInstanceInfo& holder, const std::vector<VegetationInstance*>& instances) {
    const uint32_t type = holder.GetInstancingType();
    const bool coloured = type == 9 || type == 10;
    if (!coloured && type != 2 && type != 8)
        return;
    const uint32_t stride = coloured ? VegetationMgr::kColouredStride : VegetationMgr::kLightmappedStride;
    const auto count = static_cast<uint32_t>(instances.size());
    void* room = nullptr;
    holder.AllocStream(ModelInstanceBasket::kInstanceStream, stride, count, &room);
    if (room == nullptr)
        return;
    auto* out = static_cast<float*>(room);
    const float half = static_cast<float>(count) * 0.5f;
    for (uint32_t i = 0; i < count; ++i) {
        const VegetationInstance& piece = *instances[i];
        if (coloured) {
            // With 5 pieces half is 2.5, so pieces 0 to 2 get 1 and the rest 0.5. A far cluster
            // draws the first 5 >> 1 = 2, which all have density 1.
            const float density = static_cast<float>(i) < half ? 1.0f : 0.5f;
            const float head[4] = {0.0f, 0.0f, 0.0f, density};
            std::memcpy(out, head, sizeof(head));
            out += 4;
        }
        std::memcpy(out, piece.lighting.data(), sizeof(float) * 4);
        // Relies on BuildCluster having transposed the placement; only its first 12 floats are
        // sent.
        std::memcpy(out + 4, &piece.placement, sizeof(float) * 12);
        out += 16;
    }
}

}  // namespace

void VegetationMgr::BuildClusters() {
    // All entries are collected before anything is built, since entries with the same key add
    // pieces to the same clusters.
    for (VegetationData* entry : data)
        CollectInstances(*entry);
    std::random_device device;
    for (auto& [key, clusters] : groups) {
        for (VegetationCluster& cluster : clusters) {
            // Gaps in the cluster indices leave empty clusters: indices 0 and 3 make four, with 1
            // and 2 empty. BuildCluster reads the first piece, so these must be skipped.
            if (cluster.instanceCount != 0 && cluster.model == nullptr)
                BuildCluster(key, cluster, shuffleSeed ? *shuffleSeed : device());
        }
    }
    // Comes last because the clusters point into the entries' pieces while they are built.
    for (VegetationData* entry : data)
        entry->Clear();
}

void VegetationMgr::CollectInstances(VegetationData& entry) {
    for (auto& [key, pieces] : entry.GetKeys()) {
        std::vector<VegetationCluster>& clusters = groups[key];
        std::vector<VegetationInstance>& instances = pieces.instances;
        // Sorting must precede taking pointers to the pieces, as it moves them. It also decides
        // which piece comes first in a cluster.
        std::stable_sort(
            instances.begin(), instances.end(),
            [](const VegetationInstance& a, const VegetationInstance& b) { return a.sortValue < b.sortValue; });
        // An index beyond the key's pieces belongs to no cluster, so a damaged index cannot grow the
        // cluster array without bound.
        const auto limit = static_cast<int64_t>(instances.size());
        for (VegetationInstance& piece : instances) {
            if (piece.cluster < 0 || piece.cluster >= limit)
                continue;
            const auto index = static_cast<size_t>(piece.cluster);
            while (clusters.size() <= index) {
                clusters.emplace_back().bounds = EmptyBox();
            }
            // The reference is taken after the array has grown, because growing can move the
            // clusters.
            VegetationCluster& cluster = clusters[index];
            ++cluster.instanceCount;
            cluster.instances.push_back(&piece);
        }
    }
}

// Turns the collected pieces into a model, world bounds and a filled holder. Without a mesh, a
// maker or a model it returns early, and the per-frame batching skips the cluster because its
// model is null.
void VegetationMgr::BuildCluster(const GroupKey& key, VegetationCluster& cluster, uint32_t seed) {
    const WorldSwitches& switches = GetWorldSwitches();
    const bool hardware = switches.hardwareInstancing;
    MeshData* mesh = key.first;
    if (mesh == nullptr || maker == nullptr)
        return;
    IVegetationClusterModel* model = maker->MakeClusterModel(
        *mesh, hardware ? IVegetationModelMaker::kHardwareKind : IVegetationModelMaker::kShaderKind);
    if (model == nullptr)
        return;
    // The first piece speaks for the whole cluster: its lighting and parameters go to the model,
    // and its parameters[0] picks the instancing type below.
    const VegetationInstance& first = *cluster.instances.front();
    model->SetLightmap(key.second, first.lighting, first.parameters);
    const math3d::BoundingBox local = model->GetLocalBounds();
    if (!hardware) {
        // Keeps the batch size between 2 and the setting: with a setting of 50, 1 piece gives 2,
        // 30 give 30 and 80 give 50.
        const auto most = static_cast<uint32_t>(std::max(switches.maxShaderInstancingBatchSize, 2));
        model->SetShaderInstancingBatchSize(std::min(std::max(cluster.instanceCount, 2u), most));
    }
    cluster.drawnCount = 0;
    cluster.model = model;
    cluster.lightmap = key.second;
    for (VegetationInstance* piece : cluster.instances) {
        math3d::BoundingBox box = local;
        box.Transform(piece->placement);
        // Transposes in place for the instance stream, so the box must be transformed before this.
        piece->placement.Transpose();
        for (int axis = 0; axis < 3; ++axis) {
            cluster.bounds.max[axis] = std::max(cluster.bounds.max[axis], box.max[axis]);
            cluster.bounds.min[axis] = std::min(cluster.bounds.min[axis], box.min[axis]);
        }
        cluster.bounds.halfExtents = (cluster.bounds.max - cluster.bounds.min) * 0.5f;
        cluster.bounds.valid = 1;
    }
    auto* holder = new render::InstanceInfo(false);
    cluster.holder = holder;
    if (const uint32_t type = InstancingTypeOf(static_cast<int32_t>(first.parameters[0]), hardware))
        holder->SetInstancingType(type);
    std::mt19937 generator(seed);
    // Must run before the data are written: far clusters draw only the first half, and shuffled
    // pieces thin out evenly instead of losing one end of the sort order.
    std::shuffle(cluster.instances.begin(), cluster.instances.end(), generator);
    WriteInstanceData(*holder, cluster.instances);
    if (hardware) {
        holder->Upload();
        cluster.initialised = true;
    }
    // The stream holds copies now, and BuildClusters is about to clear the entries these pointers
    // lead into.
    cluster.instances.clear();
}

}  // namespace zubo::world
