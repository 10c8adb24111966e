#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/space/simple_mgr.h"
#include "engine/world/space/veg_hitter.h"
#include "engine/world/space/vegetation_data.h"

namespace zubo::render {
class ICameraBase;
class IInstanceInfo;
class ISceneContext;
class ITexture;
}  // namespace zubo::render

namespace zubo::world {

// The instancing model of a vegetation cluster. Main thread.
class IVegetationClusterModel {
public:
    virtual std::string GetFilename() const = 0;
    // What the clusters are built with.
    virtual void SetLightmap(render::ITexture* lightmap, const std::array<float, 4>& rectangle,
                             const std::array<float, 4>& parameters) = 0;
    virtual math3d::BoundingBox GetLocalBounds() = 0;
    virtual void SetShaderInstancingBatchSize(uint32_t size) = 0;
    // What the per-frame batching drives: the holders the model draws its instances from this frame.
    virtual void RefreshInstanceState() = 0;
    virtual void ClearInstanceList() = 0;
    virtual void AddInstanceList(render::IInstanceInfo* holder) = 0;
    virtual void SetInstanceType(uint32_t type) = 0;
    virtual void SetSortKeys(uint32_t first, uint32_t second) = 0;
    virtual void FillInstanceData(render::ISceneContext& queue) = 0;
    // Destroys the model.
    virtual void Release() = 0;

protected:
    ~IVegetationClusterModel() = default;
};

// Makes the instancing model of a cluster from a vegetation mesh: kind 5 for hardware instancing, 6 for
// shader instancing.
class IVegetationModelMaker {
public:
    static constexpr uint32_t kHardwareKind = 5;
    static constexpr uint32_t kShaderKind = 6;
    // Null when no model can be made of the mesh.
    virtual IVegetationClusterModel* MakeClusterModel(MeshData& mesh, uint32_t kind) = 0;

protected:
    ~IVegetationModelMaker() = default;
};

// One cluster of vegetation pieces: its instancing model, its instance data and its bounds.
struct VegetationCluster {
    IVegetationClusterModel* model = nullptr;
    render::ITexture* lightmap = nullptr;
    render::IInstanceInfo* holder = nullptr;
    math3d::BoundingBox bounds;
    uint32_t instanceCount = 0;
    uint32_t drawnCount = 0;
    // Set once the hardware instance data has been made.
    bool initialised = false;
    // Filled while the clusters are built.
    std::vector<VegetationInstance*> instances;
};

// A scene's vegetation: the chunks' vegetation data, built once all expected data have arrived into
// clusters of each mesh and lightmap with one instancing model and one instance-data holder each; the
// enabled switch, the visible and full-density ranges and the light processor's sort words; and the
// registered hitters. Each frame the clusters the camera sees are grouped by their model's file and
// distance band into the instancing model of their key, far clusters drawing half their instances.
// Main thread.
class VegetationMgr final : public SimpleMgr, public IVegHitterHost {
public:
    static constexpr uint32_t kVegetationKind = 0x200;
    static constexpr float kDefaultVisibleRange = 1000.0f;
    static constexpr float kDefaultFullDensityRange = 500.0f;
    // Per-instance data of the lightmapped and the coloured instancing types.
    static constexpr uint32_t kLightmappedStride = 64;
    static constexpr uint32_t kColouredStride = 80;

    using GroupKey = VegetationData::Key;

    // Enabled as the world's EnableVegetation setting says; clusters are made by the maker (null: none).
    explicit VegetationMgr(IVegetationModelMaker* maker = nullptr);
    ~VegetationMgr() override;

    // Logs what was not cleared before quit, then releases the clusters and destroys the manager.
    void Release() override;

    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    void SetVisibleRange(float range) { visibleRange = range; }
    float GetVisibleRange() const { return visibleRange; }
    void SetFullDensityRange(float range) { fullDensityRange = range; }
    float GetFullDensityRange() const { return fullDensityRange; }
    void SetSortKeys(uint32_t first, uint32_t second) { sortKeys = {first, second}; }
    const std::array<uint32_t, 2>& GetSortKeys() const { return sortKeys; }
    std::map<GroupKey, std::vector<VegetationCluster>>& GetGroups() { return groups; }

    // Hitters.
    void AddHitter(VegHitter* hitter) override;
    void RemoveHitter(VegHitter* hitter) override;
    const std::vector<VegHitter*>& GetHitters() const { return hitters; }
    void SetHittersOn(bool on) { hittersOn = on; }
    bool GetHittersOn() const { return hittersOn; }
    // With vegetation and hitters on, the hitters' changes count as seen.
    void UpdateHitters();

    // Vegetation data of the chunks; the data stay the caller's.
    void SetExpectedCount(uint32_t count) { expectedCount = count; }
    // Data with an owner are refused; the last expected data build the clusters.
    void AddVegetationData(VegetationData* data);
    void RemoveVegetationData(VegetationData* data);
    // The shuffles' seed; without one each build takes one from the system's random device.
    void SetShuffleSeed(uint32_t seed) { shuffleSeed = seed; }

    void FillInstanceBaskets(render::ICameraBase& camera, render::ISceneContext& queue);

private:
    void BuildClusters();
    void CollectInstances(VegetationData& data);
    void BuildCluster(const GroupKey& key, VegetationCluster& cluster, uint32_t seed);
    void ReleaseClusters();

    IVegetationModelMaker* maker;
    bool enabled;
    bool hittersOn = false;
    float visibleRange = kDefaultVisibleRange;
    float fullDensityRange = kDefaultFullDensityRange;
    std::array<uint32_t, 2> sortKeys{};
    uint32_t expectedCount = 0;
    std::optional<uint32_t> shuffleSeed;
    std::vector<VegetationData*> data;
    std::vector<VegHitter*> hitters;
    std::map<GroupKey, std::vector<VegetationCluster>> groups;
    // Ascending by the key as a signed number; dropped after every frame.
    std::map<int32_t, IVegetationClusterModel*> baskets;
};

}  // namespace zubo::world
