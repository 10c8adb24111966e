#pragma once

#include <vector>

#include "engine/world/objects/vegetation_mgr.h"

namespace zubo::world {

class Model;

// A vegetation cluster's instancing model: a model of the vegetation mesh that draws the holders the
// frame's batching gives it, one instanced draw each. Main thread.
class VegetationClusterModel final : public IVegetationClusterModel {
public:
    // Takes the model; it is destroyed with this.
    explicit VegetationClusterModel(Model& model) : model(model) {}

    std::string GetFilename() const override;
    void SetLightmap(render::ITexture* lightmap, const std::array<float, 4>& rectangle,
                     const std::array<float, 4>& parameters) override;
    math3d::BoundingBox GetLocalBounds() override;
    void SetShaderInstancingBatchSize(uint32_t size) override { batchSize = size; }
    uint32_t GetShaderInstancingBatchSize() const { return batchSize; }
    void RefreshInstanceState() override;
    void ClearInstanceList() override { holders.clear(); }
    void AddInstanceList(render::IInstanceInfo* holder) override { holders.push_back(holder); }
    void SetInstanceType(uint32_t type) override;
    void SetSortKeys(uint32_t first, uint32_t second) override;
    void FillInstanceData(render::ISceneContext& queue) override;
    void Release() override;

private:
    ~VegetationClusterModel() = default;

    Model& model;
    uint32_t batchSize = 0;
    std::vector<render::IInstanceInfo*> holders;
};

// Makes cluster models through the model factory; both kinds are instancing models.
class VegetationModelMaker final : public IVegetationModelMaker {
public:
    IVegetationClusterModel* MakeClusterModel(MeshData& mesh, uint32_t kind) override;
};

}  // namespace zubo::world
