/*
 * Lets tests drive views, light processing and instancing baskets without real models or a real
 * scene. A ViewScene offers its listed objects to a query, a ListCulling can turn some away, and
 * what gets drawn shows up in the journal of each ViewModel or as contexts in an ItemQueue.
 * Answers are plain public fields that a test sets before the call and reads after it. Scene,
 * filter and queue hold bare pointers and free nothing, so the test has to keep the objects alive.
 */
#pragma once

#include <cstdint>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/i_instance_info.h"
#include "engine/world/space/ambient_block.h"
#include "engine/world/space/i_culling.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_model_instance_renderer.h"
#include "engine/world/space/i_query.h"
#include "engine/world/lighting/i_view_scene.h"
#include "engine/world/space/space_object.h"
#include "tests/support/null_scene_context.h"

namespace zubo::world::testing {

// A model as the views, the light processor and the baskets see it, with answers a test sets and a
// journal of what it was told. Its render contexts are pooled ones it gives back.
class ViewModel final : public VisibleObject<IVisibleObject>, public IInstancingModel {
public:
    // Contexts, keys and geometry run in parallel, one entry for each sub mesh. With three sub
    // meshes the keys are 0x100, 0x101 and 0x102 and the geometry numbers 0, 1 and 2, so no two
    // sub meshes batch together unless a test makes them equal.
    explicit ViewModel(std::string label, uint32_t subMeshCount = 1) : label(std::move(label)) {
        for (uint32_t i = 0; i < subMeshCount; ++i) {
            contexts.push_back(render::RenderContext::New());
            keys.push_back(0x100 + i);
            geometry.push_back(static_cast<int32_t>(i));
        }
    }
    // Like a model, it leaves the baskets that hold it.
    ~ViewModel() override {
        // The holders are collected first because RemoveModel may come back to
        // RemoveBasketRecordEntry, which erases from records and would break a loop still walking
        // it. Records of kind 0 or without an owner are passed over.
        std::vector<IModelInstanceRenderer*> holders;
        for (const auto& [frontEnd, record] : records) {
            if (record.kind != 0 && record.owner != nullptr)
                holders.push_back(record.owner);
        }
        for (IModelInstanceRenderer* frontEnd : holders)
            frontEnd->RemoveModel(this);
        // The contexts go back to the pool last, once the baskets have been told to let go of the
        // model.
        for (render::RenderContext* context : contexts)
            render::RenderContext::Delete(context);
    }
    // The test owns the model, often on the stack, so a release must not delete it.
    void Release() override {}
    int32_t GetType() const override { return kModelObject; }

    IInstancingModel* AsInstancingModel() override { return this; }
    ISortKeyed* AsSortKeyed() override { return this; }
    bool IsWithinDetailLimit() override { return withinDetail; }
    void SetVisibleInFrame(bool on) override { visibleInFrame = on; }
    bool IsVisibleInFrame() const override { return visibleInFrame; }
    uint32_t GetLightChannelMask() override { return channelMask; }
    bool UsesNearestLights() override { return nearest; }
    ModelLightNeeds GetLightNeeds() override { return needs; }
    math3d::BoundingBox GetWorldBox() override { return box; }
    Vector3 GetWorldPosition() override { return position; }
    void SetRenderWord(uint32_t word) override { renderWord = word; }
    // Keeps the last block and counts the calls, so a test can tell a block that was set again
    // from one left alone even when the values are equal.
    void SetLightBlock(const AmbientBlock& value) override {
        block = value;
        ++blocksSet;
    }
    void SetAmbientCube(const AmbientBlock& value) override {
        cube = value;
        ++cubesSet;
    }
    bool IsProbeLightingEnabled() override { return false; }
    bool IsProbeUpdateDue() override { return false; }
    void BlendProbeLighting(const render::ProbeLighting&) override {}
    void SetSortKeys(uint32_t first, uint32_t second) override { sortKeys = {first, second}; }

    // Sub mesh -1 stands for the whole model. Otherwise the key is looked up by index, and an
    // index out of range gives 0: with two sub meshes, 1 gives 0x101 and 2 gives 0.
    uint64_t GetBatchKey(int32_t subMesh) override {
        if (subMesh == -1)
            return wholeKey;
        return subMesh >= 0 && static_cast<size_t>(subMesh) < keys.size() ? keys[static_cast<size_t>(subMesh)] : 0;
    }
    bool IsStatic() override { return isStatic; }
    bool AllowsInstancing() override { return allowsInstancing; }
    int32_t GetLightmapMode() override { return lightmapMode; }
    bool HasLightmap(uint32_t) override { return lightmapped; }
    uint32_t GetInstanceType() const override { return instanceType; }
    void SetInstanceType(uint32_t type) override { instanceType = type; }
    // Asking creates an empty record for a front end not seen before. The reference stays good
    // while other front ends are added, as a map doesn't move its entries, but ends when the
    // record is erased.
    BasketRecord& GetBasketRecord(IModelInstanceRenderer* frontEnd) override { return records[frontEnd]; }
    // Takes one sub mesh out of the front end's record. The record itself goes when the whole
    // model is meant (-1) or when that was its last key: with keys 0 and 1, removing 0 keeps the
    // record and removing 1 then erases it. A front end without a record is ignored, so removing
    // twice does no harm.
    void RemoveBasketRecordEntry(IModelInstanceRenderer* frontEnd, int32_t subMesh) override {
        const auto found = records.find(frontEnd);
        if (found == records.end())
            return;
        found->second.keys.erase(subMesh);
        if (subMesh == -1 || found->second.keys.empty())
            records.erase(found);
    }
    bool HasChanged() override { return changed; }
    bool IsInstancingChanged() override { return false; }
    bool HasPendingUpdate() override { return false; }
    bool RefreshVisibility() override {
        journal.push_back(label + " refresh");
        return true;
    }
    void RefreshSubMeshInstancing() override { journal.push_back(label + " shadow refresh"); }
    bool UpdateCameraOcclusion() override { return occludes; }
    void MarkDrawn() override {}
    uint32_t GetSubMeshCount() const override { return static_cast<uint32_t>(contexts.size()); }
    // An index past the end gives null here and -1 for the geometry, so callers can be tested with
    // too large a sub mesh.
    render::RenderContext* GetSubMeshRenderContext(uint32_t subMesh) override {
        return subMesh < contexts.size() ? contexts[subMesh] : nullptr;
    }
    int32_t GetSubMeshGeometry(uint32_t subMesh) override { return subMesh < geometry.size() ? geometry[subMesh] : -1; }
    Matrix GetWorldMatrix() override { return world; }
    uint8_t GetDrawFlags() const override { return 0xC0; }
    uint32_t GetMergeIdentity() override { return 0; }
    void WriteLightmapRecord(float (&out)[4]) override {
        for (int i = 0; i < 4; ++i)
            out[i] = lightmapRecord[i];
    }
    void WriteFakeLightmapRecord(float (&out)[4]) override {
        for (int i = 0; i < 4; ++i)
            out[i] = fakeRecord[i];
    }
    render::IMaterial* GetFirstMaterial() override { return nullptr; }
    uint32_t GetShaderInstancingBatchSize() override { return batchSize; }
    void SetInstanceCount(uint32_t count) override { instanceCount = count; }
    // Notes the holder's allocated count, then queues each sub mesh's context. The instance source
    // is set before the context is queued, so whoever takes it from the queue finds the holder in
    // it. The holder is remembered as a bare pointer and is good only as long as its owner keeps
    // it.
    void DrawInstanced(render::ISceneContext& queue, render::IInstanceInfo* holder) override {
        journal.push_back(label + " instanced " + std::to_string(holder->GetAllocatedCount()));
        lastHolder = holder;
        for (render::RenderContext* context : contexts) {
            context->GetGeometry().SetInstanceSource(holder);
            queue.AddRenderContext(context);
        }
    }
    void DrawAlone(render::ISceneContext&) override { journal.push_back(label + " alone"); }
    void DrawPass(render::ISceneContext&, uint32_t pass) override {
        journal.push_back(label + " pass " + std::to_string(pass));
    }
    void DrawSubMeshAlone(render::ISceneContext&, uint32_t subMesh) override {
        journal.push_back(label + " alone " + std::to_string(subMesh));
    }
    // Keeps the latest context for each sub mesh; a null one is stored too, so a test can see that
    // a merge was undone.
    void SetDynamicMergedContext(uint32_t subMesh, render::RenderContext* context) override {
        merged[subMesh] = context;
    }
    bool IsSkeletal() override { return skeletal; }
    void SetFollower(bool on) override { follower = on; }
    uint32_t GetMeshResourceIdentity() override { return resourceIdentity; }
    uint32_t GetCurrentAnimation(int32_t) override { return animation; }
    // The context is left as it is: only the request is noted.
    void ApplySubMeshState(uint32_t subMesh, render::RenderContext&) override {
        journal.push_back(label + " state " + std::to_string(subMesh));
    }

    std::string label;
    std::vector<std::string> journal;
    bool withinDetail = true;
    bool visibleInFrame = false;
    uint32_t channelMask = 1;
    bool nearest = false;
    ModelLightNeeds needs;
    math3d::BoundingBox box = math3d::BoundingBox::FromCenter({0, 0, 0}, {1, 1, 1});
    Vector3 position;
    uint32_t renderWord = 0;
    AmbientBlock block{};
    int blocksSet = 0;
    AmbientBlock cube{};
    int cubesSet = 0;
    std::array<uint32_t, 2> sortKeys{};
    // Lies outside the sub mesh keys, which start at 0x100, so a basket's key shows whether the
    // whole model or one part was asked for.
    uint64_t wholeKey = 0x55;
    std::vector<uint64_t> keys;
    bool isStatic = true;
    bool allowsInstancing = true;
    int32_t lightmapMode = 0;
    bool lightmapped = false;
    uint32_t instanceType = 0;
    std::map<IModelInstanceRenderer*, BasketRecord> records;
    bool changed = false;
    bool occludes = false;
    // Owned by the model from its constructor to its destructor; queues and baskets only borrow
    // them.
    std::vector<render::RenderContext*> contexts;
    std::vector<int32_t> geometry;
    Matrix world;
    // The two records share no value, so the numbers written tell which of them was asked for.
    float lightmapRecord[4] = {1, 2, 3, 4};
    float fakeRecord[4] = {5, 6, 7, 8};
    uint32_t batchSize = 30;
    uint32_t instanceCount = 0;
    std::map<uint32_t, render::RenderContext*> merged;
    bool skeletal = false;
    bool follower = false;
    uint32_t resourceIdentity = 0;
    uint32_t animation = 0;
    render::IInstanceInfo* lastHolder = nullptr;
};

// An ambient lighting whose default block is given and whose block for a box is the default plus the
// box's centre in every channel.
class BoxAmbient final : public IAmbientLighting {
public:
    void GetDefaultBlock(AmbientBlock& out) override { out = base; }
    // The box isn't looked at: the answer is forBox when the test has set it and the default block
    // otherwise. A test that wants a block to depend on a place works it out itself.
    void GetBlockForBox(const math3d::BoundingBox& box, AmbientBlock& out) override { out = forBox.value_or(base); }

    AmbientBlock base{};
    std::optional<AmbientBlock> forBox;
};

// A scene whose walk offers the listed objects (and tells the query the culled ones), with the front
// end, ambient lighting, dynamic GI map and irradiance word a test gives it.
class ViewScene final : public IViewScene {
public:
    // The frustum is ignored, so the lists alone decide what is seen. Culled objects are reported
    // before the first one is offered, each list in its own order, and an object listed twice is
    // passed on twice.
    void QueryFrustum(const math3d::Frustum&, IQuery& query) override {
        ++walks;
        for (ISpaceObject* object : culled)
            query.OnCulled(object);
        for (ISpaceObject* object : offered)
            query.Visit(object);
    }
    ModelInstanceRenderer* GetInstanceRenderer() override { return frontEnd; }
    // The lighting is part of the scene, so the pointer is good as long as the scene lives.
    IAmbientLighting* GetAmbientLighting() override { return &ambient; }
    uint32_t GetIrradianceWord() override { return irradianceWord; }
    void SetSceneSortKeys(uint32_t first, uint32_t second) override { sceneSortKeys = {first, second}; }
    const std::string& GetProbeSetName() override { return probeSet; }
    DynamicGIMap* GetDynamicGIMap() override { return giMap; }

    std::vector<ISpaceObject*> offered;
    std::vector<ISpaceObject*> culled;
    ModelInstanceRenderer* frontEnd = nullptr;
    BoxAmbient ambient;
    uint32_t irradianceWord = 0;
    std::array<uint32_t, 2> sceneSortKeys{};
    std::string probeSet;
    DynamicGIMap* giMap = nullptr;
    int walks = 0;
};

// A culling filter that culls the listed objects and counts its questions.
class ListCulling final : public ICulling {
public:
    // True lets the object through and false culls it: with A listed, A gives false and B true.
    // Each question counts, whatever the answer.
    bool Cull(ISpaceObject* object) override {
        ++asked;
        return std::find(culls.begin(), culls.end(), object) == culls.end();
    }
    std::vector<ISpaceObject*> culls;
    int asked = 0;
};

// A queue that keeps the items handed to it, in order.
class ItemQueue final : public zubo::testing::NullSceneContext {
public:
    // Contexts are kept in the order of drawing and repeats are not merged, so the size of the
    // list is the number of draws queued. Clearing drops the pointers and leaves the contexts to
    // their owners.
    void AddRenderContext(render::RenderContext* item) override { items.push_back(item); }
    void Clear() override { items.clear(); }
    std::vector<render::RenderContext*> items;
};

}  // namespace zubo::world::testing
