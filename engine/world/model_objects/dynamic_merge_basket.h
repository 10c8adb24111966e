#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/world/model_objects/model_instance_basket.h"

namespace zubo::render {
class RenderContext;
}

namespace zubo::world {

// Kind 4: like sub-meshes of moving models under one sub-mesh key, drawn through one merged context
// of the basket's own that every member draws from for its recorded sub-meshes. The context is made on
// first need and given back when the basket is reset.
class DynamicMergeBasket final : public ModelInstanceBasket {
public:
    ~DynamicMergeBasket() override;
    void Reset() override;
    void RemoveModel(IInstancingModel* model) override;
    // Keeps the words for the merged context.
    void SetSortKeys(uint32_t first, uint32_t second) override;
    void Render(render::ISceneContext& queue, uint8_t pass) override;
    // Appends the model and records the index.
    bool AddSubMesh(IInstancingModel* model, uint32_t subMesh) override;
    void BuildMergedContext(uint8_t pass);

    render::RenderContext* GetMergedContext() const { return mergedContext; }
    const std::vector<uint32_t>& GetGeometry() const { return geometry; }

private:
    std::array<uint32_t, 2> sortKeys{};
    render::RenderContext* mergedContext = nullptr;
    std::vector<uint32_t> geometry;
    std::map<IInstancingModel*, std::vector<uint32_t>> subMeshes;
};

}  // namespace zubo::world
