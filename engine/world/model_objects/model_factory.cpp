/*
 * Creates models from mesh data, gives their slots back to one of two block pools, and shares
 * vertex pools by vertex layout. Models made from mesh data go on a linked list guarded by the
 * lock and are counted; empty ones are numbered but stay off it. DestroyModel unlinks and frees a
 * model, and Clear empties the list before dropping the vertex pools. A generation number tells
 * holders of pool pointers when those have become stale.
 */
#include "engine/world/model_objects/model_factory.h"

#include "engine/game/async_data.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/device/vertex_layout.h"
#include "engine/render/renderer_globals.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/manager_summary.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

using StaticModelPool = BlockPool<Model, ModelFactory::kModelsPerBlock, 16>;
using SkeletalModelPool = BlockPool<ModelSkeletal, ModelSkeletal::kModelsPerBlock, 16>;

// Skinned mesh data with a skeleton makes a skeletal model.
bool IsSkeletalData(MeshData& data) {
    auto* skeletal = dynamic_cast<MeshSkeletalData*>(&data);
    return skeletal != nullptr && skeletal->GetBoneCount() > 0;
}

// A slot must return to the pool it came from, so IsSkeletal has to agree with the choice
// CreateModel made; the static_cast depends on it too.
void DeletePooled(Model* model) {
    if (model->IsSkeletal())
        SkeletalModelPool::Instance().Delete(static_cast<ModelSkeletal*>(model));
    else
        StaticModelPool::Instance().Delete(model);
}

constexpr uint32_t kInstanceRowUsage = device::kUsageTexCoord0 + 4;
constexpr uint32_t kInstanceRows = 3;

// Per instance, the rows of its 3 x 4 world matrix: texture coordinates 4 to 6 of one instanced stream.
render::VertexFormat* MakeInstanceVertexFormat() {
    device::VertexDeclaration declaration;
    for (uint32_t row = 0; row < kInstanceRows; ++row)
        declaration.AddElement(kInstanceRowUsage + row, device::kComponentFloat, 4, 0, false, false);
    auto layout = std::make_shared<device::VertexLayout>(declaration);
    layout->SetInstanced(0, true);
    return render::VertexBufferMgr::Instance().CreateVertexFormat(render::VertexFormatDesc{layout});
}

}  // namespace

ModelFactory& ModelFactory::Instance() {
    static ModelFactory factory;
    return factory;
}

// Counts the occupied slots of both pools, which includes empty models that liveCount leaves out.
size_t ModelFactory::GetPooledCount() {
    return StaticModelPool::Instance().GetLiveCount() + SkeletalModelPool::Instance().GetLiveCount();
}

uint32_t ModelFactory::GetPoolBlockCount() { return StaticModelPool::Instance().GetCore().GetBlockCount(); }

Model* ModelFactory::NextOf(Model* model) { return model->next; }

// Repeated calls keep the existing format. Clear sets it to null, so Init can make it again
// afterwards.
bool ModelFactory::Init() {
    if (vertexFormat == nullptr)
        vertexFormat = MakeInstanceVertexFormat();
    return true;
}

void ModelFactory::SetGpuSkinning(bool on) { GetModelFactorySwitches().gpuSkinning = on; }

// The number, the name and the list entry are given under one lock, so ids follow creation order
// even across threads. A linked model becomes the new head.
void ModelFactory::Number(Model& model, bool link) {
    common::ScopedLock guard(&lock);
    model.uniqueId = nextNumber++;
    model.SetName(names.Next().c_str());
    if (!link)
        return;
    liveCount.fetch_add(1, std::memory_order_acq_rel);
    model.next = head;
    if (head != nullptr)
        head->previous = &model;
    head = &model;
}

IModel* ModelFactory::CreateModel(const char* path, uint32_t flags) {
    if (path == nullptr || path[0] == '\0')
        return CreateEmptyModel();
    return CreateModelFromFile(path, flags != 0);
}

// Prefers the async loader's blocking load and turns to the mesh data manager only when no loader
// is registered. A resource of another type fails the cast and gives null.
MeshData* ModelFactory::LoadMeshData(const char* path) {
    if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader))
        return dynamic_cast<MeshData*>(loader->LoadResSync(path, MeshData::kResType));
    return MeshDataMgr::Instance().LoadMeshData(path, true);
}

Model* ModelFactory::CreateModelFromFile(const char* path, bool loadBoundObjects) {
    MeshData* data = LoadMeshData(path);
    if (data == nullptr)
        return nullptr;
    Model* model = CreateModel(data, loadBoundObjects, true, 0);
    // The reference from the load is dropped whether or not a model was made.
    data->Release();
    return model;
}

Model* ModelFactory::CreateEmptyModel() {
    Model* model = StaticModelPool::Instance().New();
    if (model != nullptr)
        Number(*model, false);
    return model;
}

// Data that is not fully loaded is refused rather than waited for. The model is numbered and
// linked only after its mesh data is in, so the failure path can return the slot without unlinking
// or touching the count.
Model* ModelFactory::CreateModel(MeshData* data, bool loadBoundObjects, bool initialise, uint32_t optionWord) {
    if (data == nullptr)
        return nullptr;
    if (data->GetState() != common::AsyncData::kLoaded) {
        common::FlushLog();
        common::LogError("MeshData [%s] is not loaded(%d, %d).", data->GetName().c_str(), data->GetState(),
                         data->GetOutstandingParts());
        return nullptr;
    }
    Model* model = IsSkeletalData(*data) ? SkeletalModelPool::Instance().New() : StaticModelPool::Instance().New();
    if (model == nullptr)
        return nullptr;
    model->SetOptionWord(optionWord);
    if (!model->AddMeshData(data, initialise)) {
        DeletePooled(model);
        return nullptr;
    }
    if (loadBoundObjects)
        model->CreateNaturalChildObjects();
    Number(*model, true);
    model->UpdateAnimatedFlag();
    return model;
}

void ModelFactory::DestroyModel(Model* model) {
    if (model == nullptr)
        return;
    {
        common::ScopedLock guard(&lock);
        // A model alone on the list has no neighbours and is known only by being the head. An
        // empty model matches none of the three tests, so the count it never entered is not
        // lowered.
        const bool linked = model == head || model->previous != nullptr || model->next != nullptr;
        if (linked) {
            liveCount.fetch_sub(1, std::memory_order_acq_rel);
            if (model == head)
                head = model->next;
            if (model->previous != nullptr)
                model->previous->next = model->next;
            if (model->next != nullptr)
                model->next->previous = model->previous;
            model->previous = nullptr;
            model->next = nullptr;
        }
    }
    // Outside the lock, so the list is not held while the model is destroyed.
    DeletePooled(model);
}

void ModelFactory::DumpMemory(utils::IXmlDoc& world) { WriteManagerSummary(world, "Ragdoll", 0); }

// Takes the head again in each round instead of walking the list, because a release can unlink
// models. The lock is let go before releasing, since DestroyModel takes it as well.
void ModelFactory::Clear() {
    if (const int32_t live = GetLiveCount(); live > 0)
        common::LogError("model leak, count: %d", live);
    for (;;) {
        Model* model = nullptr;
        uint32_t id = 0;
        {
            common::ScopedLock guard(&lock);
            model = head;
            if (model != nullptr)
                id = model->uniqueId;
        }
        if (model == nullptr)
            break;
        if (ISpaceNode* node = model->GetSpaceNode())
            node->Release();
        // Releases only unlink, so a model the node let go of is no longer the head; one a node would
        // not release still is, and goes by its own release. The id tells a reused slot apart.
        bool stillHead = false;
        {
            common::ScopedLock guard(&lock);
            stillHead = head == model && model->uniqueId == id;
        }
        if (stillHead)
            model->Release();
    }
    // Done after the loop, when the list has no model left that could use the pools.
    DropVertexPools();
    vertexFormat = nullptr;
}

// Raising the generation tells anyone who kept a pool pointer to fetch it again.
void ModelFactory::DropVertexPools() {
    for (auto* family : {&vertexPools, &instancePools}) {
        // One the manager let go of already is not destroyed again.
        for (const auto& [key, pool] : *family)
            render::VertexBufferMgr::Instance().Destroy(pool);
        family->clear();
    }
    ++poolGeneration;
}

// One pool missing from the manager drops both families, so the answer is a new number. Comparing
// it with a stored one shows whether kept pointers still hold.
uint32_t ModelFactory::GetVertexPoolGeneration() {
    render::VertexBufferMgr& manager = render::VertexBufferMgr::Instance();
    for (auto* family : {&vertexPools, &instancePools}) {
        for (const auto& [key, pool] : *family) {
            if (!manager.Holds(pool)) {
                DropVertexPools();
                // Must leave at once: the drop has just cleared the maps these loops are walking.
                return poolGeneration;
            }
        }
    }
    return poolGeneration;
}

void ModelFactory::ResetVertexPools() {
    // Called for its effect: pools the manager no longer holds are weeded out before the loop uses
    // the pointers.
    GetVertexPoolGeneration();
    for (auto* family : {&vertexPools, &instancePools}) {
        for (const auto& [key, pool] : *family)
            pool->RearrangeAll();
    }
}

// One pool serves all models whose vertex declarations have the same hash. The instanced family is
// used only while mergeStaticModel is on; with it off, an instanced request gets an ordinary pool.
render::IVertexPool* ModelFactory::GetVertexPool(const render::VertexFormatDesc& desc, bool instanced) {
    GetVertexPoolGeneration();
    const bool instance = instanced && GetWorldSwitches().mergeStaticModel;
    auto& family = instance ? instancePools : vertexPools;
    const uint32_t key = desc.layout->GetDeclaration().GetHash();
    auto found = family.find(key);
    if (found != family.end())
        return found->second;
    const auto step = static_cast<uint32_t>(render::GetRendererGlobals().vertexPoolIncStep);
    render::VertexPool* pool = render::VertexBufferMgr::Instance().CreateVertexPool(
        desc, 3, step, step, instance ? "ModelFactory - m_instance_vertex_pool" : "ModelFactory - m_vertex_pool");
    // A failure is not stored, so the next request for this layout tries again.
    if (pool == nullptr)
        return nullptr;
    // Draw-primitive batching draws the instanced blocks packed in draw order.
    if (instance)
        pool->SetPackByDrawList(render::GetRendererGlobals().dynamicBatching);
    pool->EnableDrawStatistics();
    family.emplace(key, pool);
    return pool;
}

}  // namespace zubo::world
