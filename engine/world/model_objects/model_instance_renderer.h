#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/utils/zubo_map.h"
#include "engine/world/space/ambient_block.h"
#include "engine/world/space/i_model_instance_renderer.h"
#include "engine/world/model_objects/model_instance_basket.h"

namespace zubo::world {

struct BasketRecord;

// The instancing front end of one view: it puts the models it is offered into baskets of five kinds by
// their static flag, their batching keys and the world's instancing switches, keeps them there while
// they do not change, and draws every basket once per pass. Kind 1 merges whole static models, 2
// instances them, 3 batches static sub-meshes, 4 merges sub-meshes of moving models, 5 instances skinned
// sub-meshes. Emptied baskets wait in a free pool per kind, which halves every frame it is not used.
// Owned by the view's owner (the scene, the mirror set, a shadow-map view). Main thread.
class ModelInstanceRenderer final : public IModelInstanceRenderer {
public:
    static constexpr uint32_t kKindCount = 6;
    static constexpr uint32_t kStaticMergeKind = 1;
    static constexpr uint32_t kInstanceKind = 2;
    static constexpr uint32_t kSubMeshKind = 3;
    static constexpr uint32_t kDynamicKind = 4;
    static constexpr uint32_t kSkeletalKind = 5;

    ModelInstanceRenderer();
    ~ModelInstanceRenderer() override;
    ModelInstanceRenderer(const ModelInstanceRenderer&) = delete;
    ModelInstanceRenderer& operator=(const ModelInstanceRenderer&) = delete;

    // An unchanged model already in baskets costs one record lookup; a changed one is taken out and
    // assigned again. False: the model is drawn alone.
    bool AddModel(IInstancingModel* model) override;
    void RemoveModel(IInstancingModel* model) override;
    // Takes out every member that changed, or every member with `all`; a new round of offers begins.
    void Refresh(bool all);
    // Takes out every member not offered to AddModel since the last Refresh: a view that offers all it
    // draws each frame keeps its unchanged members batched and loses those it no longer offers.
    void TakeOutUnoffered();
    // Bounds again; the member count recounted.
    void PrepareBaskets();
    void Render(render::ISceneContext& queue, uint8_t pass);
    void SetSortKeys(uint32_t first, uint32_t second);
    void SetLightParams(const AmbientBlock* block);

    // The last basket of the kind's free pool, or a new one, reset; null (logged) for a kind outside 1
    // to 5.
    std::unique_ptr<ModelInstanceBasket> CreateBasket(uint32_t kind);
    // Null when the kind has no basket of that key.
    ModelInstanceBasket* FindBasket(uint32_t kind, uint64_t key) const;
    size_t GetBasketCount(uint32_t kind) const { return kind < kKindCount ? maps[kind].size() : 0; }
    size_t GetFreeCount(uint32_t kind) const { return kind < kKindCount ? freePools[kind].size() : 0; }
    uint32_t GetMemberCount() const { return memberCount; }
    const AmbientBlock& GetAmbient() const { return ambient; }

private:
    using BasketMap = ZuboMap<uint64_t, std::unique_ptr<ModelInstanceBasket>>;

    void RemoveFromBaskets(IInstancingModel* model);
    bool AssignBaskets(IInstancingModel* model);
    bool AssignWholeModel(IInstancingModel* model, uint64_t key);
    bool AssignSubMeshes(IInstancingModel* model);
    bool AssignDynamicSubMeshes(IInstancingModel* model);
    bool AssignSkeletalSubMeshes(IInstancingModel* model);
    // The kind's basket of the key, made when it has none (`created` tells).
    ModelInstanceBasket* TakeBasket(uint32_t kind, uint64_t key, bool* created = nullptr);
    static bool NeedsResort(IInstancingModel& model, const BasketRecord& record);

    std::array<std::vector<std::unique_ptr<ModelInstanceBasket>>, kKindCount> freePools;
    std::array<BasketMap, kKindCount> maps;
    uint32_t memberCount = 0;
    uint32_t offerRound = 0;
    AmbientBlock ambient{};
    // Reused by Refresh.
    std::vector<IInstancingModel*> gathered;
};

}  // namespace zubo::world
