#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "engine/utils/critical_section.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model_objects/mesh_block_layout.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/unique_name_generator.h"

namespace zubo::render {
class VertexFormat;
}  // namespace zubo::render

namespace zubo::world {

class MeshData;
class Model;

// Where models are born and die: static models come from a pool of 2048-slot blocks, skinned models
// (of skinned mesh data with a skeleton) from one of 200-slot blocks; models are numbered from 1, named model_0,
// model_1, ... and kept in a live list until they are destroyed. Models may be made on loader threads; the live list,
// numbers and names are taken under the factory's lock.
class ModelFactory final : public IModelFactory, public IModelVertexPools {
public:
    static constexpr uint32_t kModelsPerBlock = 2048;
    static constexpr uint32_t kModelKind = 4;

    static ModelFactory& Instance();

    // The world's unit.
    bool Start() override { return Init(); }
    void Clear() override;
    // "Ragdoll": the physics memory of the skinned models whose physics is on; no skinned model has
    // physics yet, so it holds none.
    void DumpMemory(utils::IXmlDoc& world) override;
    uint32_t GetType() override { return kModelKind; }
    const char* GetTypeName() const { return "Model"; }
    void SetGpuSkinning(bool on) override;
    void SetUpdateNormal(bool on) override { updateNormal = on; }
    bool GetUpdateNormal() const { return updateNormal; }
    // For the skinned models made from now on.
    void SetUpdateTangent(bool on) { GetModelFactorySwitches().updateTangent = on; }
    // An empty path gives an empty model; flags other than 0 load the bound objects.
    IModel* CreateModel(const char* path, uint32_t flags) override;

    bool Init();
    // The loaded mesh data of a path with a reference for the caller, through the loader when one is
    // published; null when it does not load.
    static MeshData* LoadMeshData(const char* path);
    // Null when the file gives no loaded mesh data.
    Model* CreateModelFromFile(const char* path, bool loadBoundObjects);
    // Null for data that is not loaded ("MeshData [%s] is not loaded(%d, %d).") or a model that cannot
    // take it.
    Model* CreateModel(MeshData* data, bool loadBoundObjects, bool initialise, uint32_t optionWord);
    // A numbered, named model without meshes, outside the live list.
    Model* CreateEmptyModel();
    // Unlinks and destroys the model and returns its slot.
    void DestroyModel(Model* model);

    int32_t GetLiveCount() const { return liveCount.load(std::memory_order_acquire); }
    // Calls the function with every live model, newest first, under the lock.
    template <typename F>
    void ForEachLiveModel(F&& function) {
        common::ScopedLock guard(&lock);
        for (Model* model = head; model != nullptr; model = NextOf(model))
            function(*model);
    }
    static size_t GetPooledCount();
    static uint32_t GetPoolBlockCount();
    // The pool of model geometry of that vertex format, made on first request ("ModelFactory -
    // m_vertex_pool", or the instance family while merging static models). Main thread.
    render::IVertexPool* GetVertexPool(const render::VertexFormatDesc& desc, bool instanced) override;
    // Pools the renderer's vertex buffer manager no longer holds (its shut-down lets every pool go) are
    // dropped here first. Main thread.
    uint32_t GetVertexPoolGeneration() override;
    size_t GetVertexPoolCount() const { return vertexPools.size() + instancePools.size(); }
    // Every pool of both families places its blocks afresh; the scene's clean-up runs it.
    void ResetVertexPools();
    // The factory-wide instance vertex format Init makes; null before Init and after Clear.
    render::VertexFormat* GetVertexFormat() const { return vertexFormat; }

private:
    ModelFactory() = default;
    static Model* NextOf(Model* model);
    // The next number and name, and with link a place in the live list, under the lock.
    void Number(Model& model, bool link);
    // Both families go, destroyed while the manager still holds them; the generation grows.
    void DropVertexPools();

    common::CriticalSection lock;
    uint32_t nextNumber = 1;
    std::atomic<int32_t> liveCount{0};
    Model* head = nullptr;
    UniqueNameGenerator names{"model"};
    bool updateNormal = false;
    // By the hash of the vertex declaration.
    std::map<uint32_t, render::VertexPool*> vertexPools;
    std::map<uint32_t, render::VertexPool*> instancePools;
    uint32_t poolGeneration = 0;
    // The renderer's vertex buffer manager owns it.
    render::VertexFormat* vertexFormat = nullptr;
};

}  // namespace zubo::world
