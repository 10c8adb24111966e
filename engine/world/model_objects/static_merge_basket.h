#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/model_objects/model_instance_basket.h"

namespace zubo::render {
class RenderContext;
}

namespace zubo::world {

// Kind 1: whole static models of one key merged into one draw: the first member's context for
// sub-mesh 0 carries every member's sub-mesh geometries. The shadow pass draws a copy of that context,
// made on first need and given back when the basket is reset or its first member leaves.
class StaticMergeBasket final : public ModelInstanceBasket {
public:
    ~StaticMergeBasket() override;
    void Reset() override;
    // Only appends.
    bool AddModel(IInstancingModel* model) override;
    void RemoveModel(IInstancingModel* model) override;
    void Render(render::ISceneContext& queue, uint8_t pass) override;

    const std::vector<uint32_t>& GetGeometry() const { return geometry; }

private:
    void ReleaseShadowContext();

    render::RenderContext* shadowContext = nullptr;
    std::vector<uint32_t> geometry;
};

}  // namespace zubo::world
