#pragma once

#include <cstdint>
#include <map>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/light_probe_grid.h"
#include "engine/world/space/ambient_block.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::render {
class IInstanceInfo;
class IMaterial;
class ISceneContext;
class RenderContext;
}  // namespace zubo::render

namespace zubo::world {

class IModelInstanceRenderer;

// An object of a view that takes the light processor's sort words.
class ISortKeyed {
public:
    virtual void SetSortKeys(uint32_t first, uint32_t second) = 0;

protected:
    ~ISortKeyed() = default;
};

// What a model keeps for one instancing front end: the kind of the baskets it lies in (0 none, 1 to 5)
// and the basket key of each sub-mesh index it was put in by (−1 for the whole model).
struct BasketRecord {
    IModelInstanceRenderer* owner = nullptr;
    uint32_t kind = 0;
    std::map<int32_t, uint64_t> keys;
    // The front end's round in which the model was last offered to it.
    uint32_t offeredRound = 0;
    // The model's batching changed since it was put in: the front end sorts it again. Kept per front
    // end, as the first one to rebuild the model's keys clears the model's own mark.
    bool changed = false;
};

// Which lights a model's sub-meshes ask for, over all of them.
struct ModelLightNeeds {
    bool sceneAmbient = false;
    bool addLights = false;
    bool probeLighting = false;
    // The ambient cube of the scene's dynamic GI map where the model stands.
    bool dynamicGi = false;
};

// A model as the rendering query, the light processor and the instance baskets see it: its frame
// marks, lighting, batching keys and basket records, its pre-draw updates and instanced draws. The
// queries of skinned models answer for a plain model as one that is not skinned. Main thread.
class IInstancingModel : public ISortKeyed {
public:
    // The query.
    virtual bool IsWithinDetailLimit() = 0;
    virtual void SetVisibleInFrame(bool on) = 0;
    virtual bool IsVisibleInFrame() const = 0;

    // Lighting.
    virtual uint32_t GetLightChannelMask() = 0;
    virtual bool UsesNearestLights() = 0;
    virtual ModelLightNeeds GetLightNeeds() = 0;
    virtual math3d::BoundingBox GetWorldBox() = 0;
    virtual Vector3 GetWorldPosition() = 0;
    virtual void SetRenderWord(uint32_t word) = 0;
    virtual void SetLightBlock(const AmbientBlock& block) = 0;
    // The dynamic GI map's cube for the model's box, for its draws' "DynamicGi".
    virtual void SetAmbientCube(const AmbientBlock& cube) = 0;
    virtual bool IsProbeLightingEnabled() = 0;
    // (frame + offset) modulo the model's update rate is 0.
    virtual bool IsProbeUpdateDue() = 0;
    virtual void BlendProbeLighting(const render::ProbeLighting& sample) = 0;

    // Batching. Key 0: not batchable.
    virtual uint64_t GetBatchKey(int32_t subMesh) = 0;
    virtual bool IsStatic() = 0;
    virtual bool AllowsInstancing() = 0;
    // 3: fake lightmap.
    virtual int32_t GetLightmapMode() = 0;
    virtual bool HasLightmap(uint32_t subMesh) = 0;
    virtual uint32_t GetInstanceType() const = 0;
    virtual void SetInstanceType(uint32_t type) = 0;
    // Made empty on first use.
    virtual BasketRecord& GetBasketRecord(IModelInstanceRenderer* frontEnd) = 0;
    // An index of −1, or the last entry, empties the record; an empty record leaves the model.
    virtual void RemoveBasketRecordEntry(IModelInstanceRenderer* frontEnd, int32_t subMesh) = 0;
    // Something that goes into a key changed: its change flag or a sub-mesh material's.
    virtual bool HasChanged() = 0;
    virtual bool IsInstancingChanged() = 0;
    virtual bool HasPendingUpdate() = 0;
    // The ordinary pre-draw update, and the shadow pass's.
    virtual bool RefreshVisibility() = 0;
    virtual void RefreshSubMeshInstancing() = 0;
    // True while the model stands in the camera's near plane, which keeps it out of the batch.
    virtual bool UpdateCameraOcclusion() = 0;

    // Drawing.
    // An instanced draw of its basket showed the model in this frame.
    virtual void MarkDrawn() = 0;
    virtual uint32_t GetSubMeshCount() const = 0;
    // Null for an index without a drawn sub-mesh.
    virtual render::RenderContext* GetSubMeshRenderContext(uint32_t subMesh) = 0;
    // The sub-mesh's geometry word in its render context; −1 when it has none.
    virtual int32_t GetSubMeshGeometry(uint32_t subMesh) = 0;
    virtual Matrix GetWorldMatrix() = 0;
    virtual uint8_t GetDrawFlags() const = 0;
    // Models of one merge group merge together; 0 for none.
    virtual uint32_t GetMergeIdentity() = 0;
    // The 16 bytes of the instance record the model writes itself: its lightmap parameters, or its fake
    // lightmap's.
    virtual void WriteLightmapRecord(float (&out)[4]) = 0;
    virtual void WriteFakeLightmapRecord(float (&out)[4]) = 0;
    virtual render::IMaterial* GetFirstMaterial() = 0;
    virtual uint32_t GetShaderInstancingBatchSize() = 0;
    virtual void SetInstanceCount(uint32_t count) = 0;
    // Every drawn sub-mesh into the queue as one instanced draw of the holder's instances, at the
    // holder's instance type.
    virtual void DrawInstanced(render::ISceneContext& queue, render::IInstanceInfo* holder) = 0;
    // Drawn by itself, when a basket cannot draw it instanced: the whole model, or one sub-mesh.
    virtual void DrawAlone(render::ISceneContext& queue) = 0;
    virtual void DrawSubMeshAlone(render::ISceneContext& queue, uint32_t subMesh) = 0;
    // One of the model's two drawing passes: 0 every drawn sub-mesh, 1 the transparent ones as the
    // batched draw takes them.
    virtual void DrawPass(render::ISceneContext& queue, uint32_t pass) = 0;
    // Where the model draws sub-mesh i from while a dynamic merge basket holds it; null clears.
    virtual void SetDynamicMergedContext(uint32_t subMesh, render::RenderContext* context) = 0;

    // Skinned models.
    virtual bool IsSkeletal() = 0;
    virtual void SetFollower(bool on) = 0;
    // The identity of the shared mesh resource of the first segment, equal for equal resources.
    virtual uint32_t GetMeshResourceIdentity() = 0;
    virtual uint32_t GetCurrentAnimation(int32_t channel) = 0;
    // The mesh renderer's state for the sub-mesh, applied again to the context.
    virtual void ApplySubMeshState(uint32_t subMesh, render::RenderContext& context) = 0;

protected:
    ~IInstancingModel() = default;
};

// The object's model face, or its sort-word face; null when it has none.
inline IInstancingModel* InstancingModelOf(ISpaceObject* object) {
    IVisibleObject* visible = object->AsVisibleObject();
    return visible != nullptr ? visible->AsInstancingModel() : nullptr;
}
inline ISortKeyed* SortKeyedOf(ISpaceObject* object) {
    IVisibleObject* visible = object->AsVisibleObject();
    return visible != nullptr ? visible->AsSortKeyed() : nullptr;
}

}  // namespace zubo::world
