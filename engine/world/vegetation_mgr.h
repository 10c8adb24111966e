#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"

namespace zubo::render {
class ICameraBase;
class IInstanceInfo;
class ISceneContext;
}  // namespace zubo::render

namespace zubo::world {

// The instancing model of a vegetation cluster as the per-frame batching drives it. Main thread.
class IVegetationClusterModel {
public:
    virtual std::string GetFilename() const = 0;
    virtual void RefreshInstanceState() = 0;
    // The holders the model draws its instances from this frame.
    virtual void ClearInstanceList() = 0;
    virtual void AddInstanceList(render::IInstanceInfo* holder) = 0;
    virtual void SetInstanceType(uint32_t type) = 0;
    virtual void SetSortKeys(uint32_t first, uint32_t second) = 0;
    virtual void FillInstanceData(render::ISceneContext& queue) = 0;

protected:
    ~IVegetationClusterModel() = default;
};

// One cluster of vegetation pieces: its instancing model, its instance data and its bounds.
struct VegetationCluster {
    IVegetationClusterModel* model = nullptr;
    render::IInstanceInfo* holder = nullptr;
    math3d::BoundingBox bounds;
    uint32_t instanceCount = 0;
    uint32_t drawnCount = 0;
    // Set once the hardware instance data has been made.
    bool initialised = false;
};

// A scene's vegetation as its rendering pass batches it: the clusters of each mesh and lightmap, the
// enabled switch, the visible and full-density ranges and the light processor's sort words. Each frame
// the clusters the camera sees are grouped by their model's file and distance band into the instancing
// model of their key, far clusters drawing half their instances. Main thread.
class VegetationMgr {
public:
    static constexpr float kDefaultVisibleRange = 1000.0f;
    static constexpr float kDefaultFullDensityRange = 500.0f;

    using GroupKey = std::pair<const void*, const void*>;

    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    void SetVisibleRange(float range) { visibleRange = range; }
    void SetFullDensityRange(float range) { fullDensityRange = range; }
    void SetSortKeys(uint32_t first, uint32_t second) { sortKeys = {first, second}; }
    const std::array<uint32_t, 2>& GetSortKeys() const { return sortKeys; }
    std::map<GroupKey, std::vector<VegetationCluster>>& GetGroups() { return groups; }

    void FillInstanceBaskets(render::ICameraBase& camera, render::ISceneContext& queue);

private:
    bool enabled = false;
    float visibleRange = kDefaultVisibleRange;
    float fullDensityRange = kDefaultFullDensityRange;
    std::array<uint32_t, 2> sortKeys{};
    std::map<GroupKey, std::vector<VegetationCluster>> groups;
    // Ascending by the key as a signed number; dropped after every frame.
    std::map<int32_t, IVegetationClusterModel*> baskets;
};

}  // namespace zubo::world
