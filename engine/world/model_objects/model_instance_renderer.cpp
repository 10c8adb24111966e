/*
 * Sorts offered models into baskets held in one map per kind, keyed by batching key, and draws
 * those baskets. Each model carries a record for this renderer that names its kind and keys, which
 * is how it is found again for removal. A round starts with Refresh, continues with AddModel for
 * each model in view, and TakeOutUnoffered then drops those that were not offered; PrepareBaskets
 * and Render work on what is left. Emptied baskets move to a free pool, from which CreateBasket
 * serves first.
 */
#include "engine/world/model_objects/model_instance_renderer.h"

#include "engine/utils/log_front.h"
#include "engine/world/model_objects/dynamic_merge_basket.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/model_objects/static_merge_basket.h"
#include "engine/world/model_objects/sub_mesh_merge_basket.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// Stands in for a sub-mesh index where the whole model is meant; real indices start at 0, so the
// two never collide in a record's keys.
constexpr int32_t kWholeModel = -1;

bool IsBasketKind(uint32_t kind) { return kind >= 1 && kind < ModelInstanceRenderer::kKindCount; }

std::unique_ptr<ModelInstanceBasket> MakeBasket(uint32_t kind) {
    switch (kind) {
        case ModelInstanceRenderer::kStaticMergeKind:
            return std::make_unique<StaticMergeBasket>();
        case ModelInstanceRenderer::kInstanceKind:
            return std::make_unique<ModelInstanceBasket>();
        case ModelInstanceRenderer::kSubMeshKind:
            return std::make_unique<SubMeshMergeBasket>();
        case ModelInstanceRenderer::kDynamicKind:
            return std::make_unique<DynamicMergeBasket>();
        case ModelInstanceRenderer::kSkeletalKind:
            return std::make_unique<SkeletalMeshInstancingBasket>();
        default:
            return nullptr;
    }
}

}  // namespace

ModelInstanceRenderer::ModelInstanceRenderer() = default;

ModelInstanceRenderer::~ModelInstanceRenderer() {
    // Slot 0 of both arrays stays unused, so loops start at 1. The baskets' Reset reaches into
    // their members, so models still batched here must be alive at this point.
    for (uint32_t kind = 1; kind < kKindCount; ++kind) {
        for (auto& [key, basket] : maps[kind])
            basket->Reset();
        for (auto& basket : freePools[kind])
            basket->Reset();
    }
}

bool ModelInstanceRenderer::NeedsResort(IInstancingModel& model, const BasketRecord& record) {
    return record.changed || model.HasChanged() || model.IsInstancingChanged() || model.HasPendingUpdate();
}

bool ModelInstanceRenderer::AddModel(IInstancingModel* model) {
    if (model == nullptr)
        return false;
    BasketRecord* record = &model->GetBasketRecord(this);
    if (IsBasketKind(record->kind)) {
        // An unchanged model keeps its baskets and only gets the current round stamped on its
        // record, which saves it from TakeOutUnoffered.
        if (!NeedsResort(*model, *record)) {
            record->owner = this;
            record->offeredRound = offerRound;
            return true;
        }
        RemoveFromBaskets(model);
    }
    AssignBaskets(model);
    // The record may have been made again while the model was taken out.
    record = &model->GetBasketRecord(this);
    // The recorded kind decides, not the result of AssignBaskets: a static model without
    // sub-meshes passes through AssignSubMeshes with true, yet the loop there records no kind for
    // it.
    if (!IsBasketKind(record->kind))
        return false;
    record->owner = this;
    record->offeredRound = offerRound;
    return true;
}

void ModelInstanceRenderer::RemoveModel(IInstancingModel* model) {
    if (model != nullptr && IsBasketKind(model->GetBasketRecord(this).kind))
        RemoveFromBaskets(model);
}

void ModelInstanceRenderer::RemoveFromBaskets(IInstancingModel* model) {
    BasketRecord& record = model->GetBasketRecord(this);
    if (IsBasketKind(record.kind)) {
        BasketMap& map = maps[record.kind];
        std::vector<std::unique_ptr<ModelInstanceBasket>>& pool = freePools[record.kind];
        for (const auto& [index, key] : record.keys) {
            const auto found = map.find(key);
            // Two sub-meshes may share a key. The first pass can then empty the basket and move it
            // to the pool, so the second finds nothing.
            if (found == map.end())
                continue;
            found->second->RemoveModel(model);
            if (found->second->GetMembers().empty()) {
                found->second->Reset();
                // The basket is moved out before the erase, which would otherwise destroy it with
                // its map entry.
                pool.push_back(std::move(found->second));
                map.erase(found);
            }
        }
    }
    // This comes after the loop because the loop still reads the record's keys.
    model->RemoveBasketRecordEntry(this, kWholeModel);
}

void ModelInstanceRenderer::Refresh(bool all) {
    // Every stamp given earlier is now out of date, so a model counts as offered only once
    // AddModel sees it again.
    ++offerRound;
    gathered.clear();
    for (uint32_t kind = 1; kind < kKindCount; ++kind) {
        for (const auto& [key, basket] : maps[kind]) {
            for (IInstancingModel* member : basket->GetMembers()) {
                if (all || NeedsResort(*member, member->GetBasketRecord(this)))
                    gathered.push_back(member);
            }
        }
    }
    // Removal edits member lists and erases map entries, which would break the loops above, so it
    // waits until they are done. A model in several baskets can be listed several times; a
    // repeated removal finds its baskets gone or without it.
    for (IInstancingModel* member : gathered)
        RemoveFromBaskets(member);
}

void ModelInstanceRenderer::TakeOutUnoffered() {
    gathered.clear();
    for (uint32_t kind = 1; kind < kKindCount; ++kind) {
        for (const auto& [key, basket] : maps[kind]) {
            for (IInstancingModel* member : basket->GetMembers()) {
                if (member->GetBasketRecord(this).offeredRound != offerRound)
                    gathered.push_back(member);
            }
        }
    }
    for (IInstancingModel* member : gathered)
        RemoveFromBaskets(member);
}

void ModelInstanceRenderer::PrepareBaskets() {
    memberCount = 0;
    for (uint32_t kind = 1; kind < kKindCount; ++kind) {
        for (const auto& [key, basket] : maps[kind]) {
            basket->Prepare();
            // This counts memberships, not models: a model listed in three sub-mesh baskets adds
            // three.
            memberCount += static_cast<uint32_t>(basket->GetMembers().size());
        }
    }
}

// Baskets draw in order of kind. Each call then halves the free pools, rounding down, so five
// spare baskets become two, then one, then none.
void ModelInstanceRenderer::Render(render::ISceneContext& queue, uint8_t pass) {
    for (uint32_t kind = 1; kind < kKindCount; ++kind) {
        for (const auto& [key, basket] : maps[kind]) {
            if (basket->IsEnabled())
                basket->Render(queue, pass);
        }
    }
    // A pool that is not drawn from halves every frame.
    for (uint32_t kind = 1; kind < kKindCount; ++kind)
        freePools[kind].resize(freePools[kind].size() / 2);
}

void ModelInstanceRenderer::SetSortKeys(uint32_t first, uint32_t second) {
    for (uint32_t kind = 1; kind < kKindCount; ++kind) {
        for (const auto& [key, basket] : maps[kind]) {
            if (basket->IsEnabled())
                basket->SetSortKeys(first, second);
        }
    }
}

void ModelInstanceRenderer::SetLightParams(const AmbientBlock* block) {
    if (block == nullptr)
        return;
    ambient = *block;
    for (uint32_t kind = 1; kind < kKindCount; ++kind) {
        for (const auto& [key, basket] : maps[kind]) {
            if (basket->IsEnabled())
                basket->SetLightParams(*block);
        }
    }
}

std::unique_ptr<ModelInstanceBasket> ModelInstanceRenderer::CreateBasket(uint32_t kind) {
    if (!IsBasketKind(kind)) {
        common::LogError("Undefined instance basket type!!!");
        return nullptr;
    }
    std::unique_ptr<ModelInstanceBasket> basket;
    if (!freePools[kind].empty()) {
        basket = std::move(freePools[kind].back());
        freePools[kind].pop_back();
    } else {
        // The owner is set once, when the basket is made, and stays through pooling; it has to be
        // there before Reset, which hands it to the members.
        basket = MakeBasket(kind);
        basket->SetOwner(this);
    }
    basket->Reset();
    return basket;
}

ModelInstanceBasket* ModelInstanceRenderer::FindBasket(uint32_t kind, uint64_t key) const {
    if (kind >= kKindCount)
        return nullptr;
    const auto found = maps[kind].find(key);
    return found != maps[kind].end() ? found->second.get() : nullptr;
}

// The kind must be 1 to 5, as it indexes the maps unchecked. The returned pointer stays good while
// other baskets are added, since the map holds only the owning pointer.
ModelInstanceBasket* ModelInstanceRenderer::TakeBasket(uint32_t kind, uint64_t key, bool* created) {
    auto found = maps[kind].find(key);
    if (created != nullptr)
        *created = found == maps[kind].end();
    if (found != maps[kind].end())
        return found->second.get();
    return maps[kind].emplace(key, CreateBasket(kind)).first->second.get();
}

bool ModelInstanceRenderer::AssignBaskets(IInstancingModel* model) {
    const uint64_t key = model->GetBatchKey(kWholeModel);
    // A whole-model key of 0 keeps the model out of every basket, whatever its sub-mesh keys are.
    if (key == 0)
        return false;
    const WorldSwitches& switches = GetWorldSwitches();
    // For static models sub-mesh batching takes precedence over whole-model baskets; for the
    // others merging is tried before skeletal instancing.
    if (model->IsStatic())
        return switches.subMeshBatching ? AssignSubMeshes(model) : AssignWholeModel(model, key);
    if (switches.mergeDynamicModel)
        return AssignDynamicSubMeshes(model);
    if (switches.skeletalMeshInstancing)
        return AssignSkeletalSubMeshes(model);
    return false;
}

bool ModelInstanceRenderer::AssignWholeModel(IInstancingModel* model, uint64_t key) {
    const WorldSwitches& switches = GetWorldSwitches();
    const bool instancing = (switches.hardwareInstancing || switches.shaderInstancing) && model->AllowsInstancing();
    // Merging is chosen only when this model cannot be instanced. With merging and both instancing
    // switches off it still goes to kind 2, where its type stays 0 and the basket draws its
    // members singly.
    const uint32_t kind = switches.mergeStaticModel && !instancing ? kStaticMergeKind : kInstanceKind;
    TakeBasket(kind, key)->AddModel(model);
    BasketRecord& record = model->GetBasketRecord(this);
    record.kind = kind;
    record.keys[kWholeModel] = key;
    return true;
}

bool ModelInstanceRenderer::AssignSubMeshes(IInstancingModel* model) {
    if (model->HasPendingUpdate())
        model->RefreshVisibility();
    if (model->AllowsInstancing() && model->GetInstanceType() == 0)
        model->SetInstanceType(ModelInstanceBasket::InstanceTypeFor(*model));
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i) {
        const uint64_t key = model->GetBatchKey(static_cast<int32_t>(i));
        ModelInstanceBasket* basket = TakeBasket(kSubMeshKind, key);
        basket->AddModel(model);
        basket->AddSubMesh(model, i);
        // The record is looked up again for each sub-mesh, after the basket calls, instead of
        // being held across them.
        BasketRecord& record = model->GetBasketRecord(this);
        record.kind = kSubMeshKind;
        record.keys[static_cast<int32_t>(i)] = key;
    }
    return true;
}

bool ModelInstanceRenderer::AssignDynamicSubMeshes(IInstancingModel* model) {
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i) {
        const uint64_t key = model->GetBatchKey(static_cast<int32_t>(i));
        TakeBasket(kDynamicKind, key)->AddSubMesh(model, i);
        BasketRecord& record = model->GetBasketRecord(this);
        record.kind = kDynamicKind;
        record.keys[static_cast<int32_t>(i)] = key;
    }
    return true;
}

bool ModelInstanceRenderer::AssignSkeletalSubMeshes(IInstancingModel* model) {
    if (!model->IsSkeletal() || !model->AllowsInstancing())
        return false;
    if (model->HasPendingUpdate())
        model->RefreshVisibility();
    // Models share a basket only if mesh and animation agree as well as the batch key. Only the
    // low 16 bits of the animation count: identity 0x500 with animation 0x10007 gives 0x507, which
    // turns key 0x2000 into 0x2507; animation 0x20007 gives the same.
    const uint32_t mix = model->GetMeshResourceIdentity() ^ (model->GetCurrentAnimation(1) & 0xFFFF);
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i) {
        const uint64_t key = model->GetBatchKey(static_cast<int32_t>(i)) ^ mix;
        bool created = false;
        ModelInstanceBasket* basket = TakeBasket(kSkeletalKind, key, &created);
        // The model that causes the basket to be made is not a follower; one that finds it already
        // there is.
        model->SetFollower(!created);
        basket->AddModel(model);
        basket->AddSubMesh(model, i);
        BasketRecord& record = model->GetBasketRecord(this);
        record.kind = kSkeletalKind;
        record.keys[static_cast<int32_t>(i)] = key;
    }
    return true;
}

}  // namespace zubo::world
