#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/world/model_objects/bone_data.h"
#include "engine/world/model_objects/mesh_render_segment.h"
#include "engine/world/model_objects/model_ext_technique.h"

namespace zubo::render {
class IExtTechnique;
class IMaterial;
class IMaterialGroup;
class ISceneContext;
class RenderContext;
}  // namespace zubo::render

namespace zubo::world {

class IModelVertexPools;
class Model;
class SubMesh;
struct PoseBlock;

// The skinned model's cached poses, as its renderer reads them to fill a GPU-skinned draw's bones.
class ISkinPoseCache {
public:
    // The current clip and frame when the clip is in the shared cache and its room is made; false
    // otherwise (the bones are taken from the pose).
    virtual bool BeginCachedFrame(uint16_t& clip, uint16_t& frame) = 0;
    virtual bool GetCachedBone(uint16_t clip, uint16_t frame, uint16_t bone, PoseBlock& out) = 0;
    // Stores the bone's matrix with its scale as the pose's word, then reads it back.
    virtual bool StoreCachedBone(uint16_t clip, uint16_t frame, uint16_t bone, const Matrix& boneMatrix, float scale,
                                 PoseBlock& out) = 0;
    virtual void MarkFrameCached(uint16_t clip, uint16_t frame) = 0;

protected:
    ~ISkinPoseCache() = default;
};

// The part of a model that turns its mesh segments into render data: one render segment per mesh
// segment, in the model's segment order, each sub-mesh a block of a shared vertex pool. Main thread.
class MeshRenderer {
public:
    using Matrix = std::array<float, 16>;
    // A model of more vertices keeps one copy per block.
    static constexpr uint32_t kMaxBlockVertices = 30000;
    // The draw order of an effect model's sub-meshes.
    static constexpr uint8_t kEffectModelOrder = 0xD0;

    // Pools come from the model factory unless the caller names another source.
    explicit MeshRenderer(Model& owner);
    MeshRenderer(Model& owner, IModelVertexPools& pools);
    ~MeshRenderer();
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    // The segment shares its layout when its primary streams are in use and merging of static models
    // does not claim it; every sub-mesh record of the segment is given this renderer.
    void AddSegment(MeshSegment& segment, bool wantShared);
    // An index out of range does nothing.
    void RemoveSegment(uint32_t index);
    void Clear();

    // Blocks for visible records that lack one, none for hidden ones, the drawn list gathered again
    // when dirty; marked streams re-read; records drawn from cloth output bound to it again. True when
    // the drawn list was gathered again.
    bool Update();
    // The marked streams and indices of the render segment's blocks read again; out of range nothing.
    void FlushSegment(uint32_t index);
    // After skinning on the processor: both streams of every segment read again now.
    void MarkSkinnedStreamsDirty();
    // The record of the segment is drawn from its cloth holder's output: the holder's provider bound to
    // it and, when asked, a block allocated over the provider. Nothing without output or vertices.
    void BindClothData(uint32_t segment, uint32_t record, bool allocate);
    // The draw item of the first drawn record forgets the instances queued on it.
    void ResetFirstDrawableList();
    // Every sub-mesh's draw item, and those of segments added later, placed in camera space (non-zero)
    // or in the world.
    void SetRenderContextFlag(uint8_t flag);
    uint8_t GetRenderContextFlag() const { return renderContextFlag; }
    // Every drawn sub-mesh into the queue at the matrix; the draw flags ride on each item.
    void DrawAll(render::ISceneContext& queue, const Matrix& matrix, uint8_t drawFlags);
    // The record's draw item at the matrix with its block and the draw flags, drawn once; null when the
    // record has no render segment.
    render::RenderContext* PrepareSubMesh(SubMesh& record, const Matrix& matrix, uint8_t drawFlags);
    // By the record's place in the drawn list: "invalid sub mesh index..." when it has none.
    void DrawSubMeshByIndex(render::ISceneContext& queue, uint32_t subMesh, const Matrix& matrix, uint8_t drawFlags);
    // Each layout takes its pool again; every block is allocated again at the next Update.
    void RebuildLayouts(bool instanced);
    // A shared layout whose blocks were made again since this model looked: true, blocks forgotten.
    bool CheckLayoutGeneration();
    // Copies per block of a shared layout: at most the option's batch size and 30000 vertices.
    void SetInstanceCount(uint32_t count);
    void MarkDirty() { dirty = true; }
    // The skeleton's bone matrices a model skinned on the GPU draws with; they stay the caller's.
    void SetBoneMatrices(const zubo::Matrix* matrices, uint32_t count) {
        boneMatrices = matrices;
        boneMatrixCount = count;
    }
    // While skinning on the GPU: the record's palette as rotation, translation and scale per bone,
    // handed to its skin constants (two per bone); none while the skin cache skins the record this frame.
    void UploadBoneData(SubMesh& record);
    // The model's shared palettes (8 floats a slot) while it packs its bones; null while it does not.
    void SetPackedPalettes(const std::vector<std::vector<float>>* buffers, const std::vector<uint32_t>* sizes) {
        packedBuffers = buffers;
        packedSizes = sizes;
    }
    // Where the bones of the current clip's frame come from while the model caches poses; null for none.
    void SetPoseCache(ISkinPoseCache* cache) { poseCache = cache; }

    // The GPU skin cache, after this frame's draws: every drawn record's pool geometry is skinned once
    // by the scene context's skinning pass with the bones its draw item carried, and the item draws
    // what the pass skinned (the device must stream vertices out, and the layout carry position,
    // normal and tangent). Once a frame; false when the cache cannot skin (the items keep their bones).
    bool SubmitSkinCache(render::ISceneContext& queue);
    // True while this frame's draws read the cache.
    bool IsSkinCacheServed() const;
    // Every record's draws read the pool again.
    void ClearSkinCache();

    // Extra passes: the technique extensions (glow, outline, x-ray, ...) by kind, from the renderer
    // (a kind the device does not meet falls back). Nothing happens for a kind the renderer has not.
    // Kind 5 (x-ray) orders the sub-meshes at 0x50 while on; kind 3 (outline) gathers the drawn list again.
    void EnablePass(uint32_t kind, bool enable);
    bool IsPassEnabled(uint32_t kind) const;
    // The word the kind's technique reported when its pass was first enabled (its type); 0 without one.
    uint32_t GetPassWord(uint32_t kind) const;
    bool HasEnabledPass() const;
    // The model's variables of a pass it has (shown once at least), made from the technique's table on
    // first use; null for a kind it has not, or whose technique has no table yet.
    ModelExtTechnique* GetPassVariables(uint32_t kind);
    // Each enabled pass in kind order takes every drawn record, placed by the matrix, in the view layer;
    // the foreground bypass (kind 15) takes the records as they are drawn.
    void DrawPasses(render::ISceneContext& queue, const Matrix& matrix, uint8_t viewLayer);
    // The same for a model an instancing basket draws: the basket's one draw rides on its first member's
    // items with every member's instance records, and the other members' items are not drawn, so each
    // record's pass item is a plain copy of its draw item (no instance data, the standard geometry path)
    // at the matrix with the draw flags.
    void DrawBasketMemberPasses(render::ISceneContext& queue, const Matrix& matrix, uint8_t viewLayer,
                                uint8_t drawFlags);

    // The model's material group, made through the published renderer (null without one): the
    // materials of every segment's group file, numbered in segment order.
    render::IMaterialGroup* GetMaterialGroup() const { return materialGroup; }
    // The group's material at the slot of the model's sub-mesh i; null out of range.
    render::IMaterial* GetSubMeshMaterial(uint32_t index) const;
    // Every sub-mesh takes the group's material at its slot ("invalid material in mtl slot!" for a
    // slot without one); a sub-mesh without a slot takes its description's material.
    void ApplyMaterials();
    // The slots numbered again over the segments left.
    void RebuildMaterialSlots();
    // "SHADOW_MAP_ENABLE" (and the soft and exponential shadow macros) when the group's first
    // material declares it: on while the world draws shadow maps and the model receives them.
    void SetShadowMacros(bool receive);
    // Draws of an effect model carry the order 0xD0.
    void SetEffectModel(bool on) { effectModel = on; }
    bool IsEffectModel() const { return effectModel; }
    // Every sub-mesh's order override: 0 when the flag is set, 0xD0 otherwise.
    void SetOrderOverrideAll(bool flag);

    uint32_t GetSegmentCount() const { return static_cast<uint32_t>(segments.size()); }
    // Null out of range.
    const MeshRenderSegment* GetRenderSegment(uint32_t index) const;
    // Whether the last segment added shares its layout.
    bool IsSharedLayout() const { return sharedLayout; }
    bool IsGpuSkinning() const { return gpuSkinning; }
    void SetGpuSkinning(bool on) { gpuSkinning = on; }
    // Set when the drawn sub-meshes must be gathered again.
    bool IsDirty() const { return dirty; }
    const std::vector<SubMesh*>& GetDrawables() const { return drawables; }
    // The record's pool block, −1 when it has none.
    int32_t GetBlock(const SubMesh& record) const;

private:
    class MaterialGroupCallback;
    void MakeMaterialGroup();
    // Empties the group quietly.
    void ClearMaterialGroup();
    void AssignMaterialSlots(MeshSegment& segment);
    MeshRenderSegment* RenderSegmentOf(const SubMesh& record) const;
    // The segment's place in the list; the count when it is not there.
    uint32_t IndexOf(const MeshRenderSegment& segment) const;
    void AllocateSegmentBlocks(MeshRenderSegment& segment);
    void RebuildDrawables();
    void DrawSubMesh(render::ISceneContext& queue, SubMesh& record, const Matrix& matrix, uint8_t drawFlags);
    // Each enabled pass takes the item the function gives for each drawn record (none for null).
    void QueuePasses(render::ISceneContext& queue, const Matrix& matrix, uint8_t viewLayer,
                     const std::function<render::RenderContext*(SubMesh&)>& itemOf);
    // The drawn record's plain pass item of a basket member; null when it has no render segment.
    render::RenderContext* PlainPassItem(SubMesh& record, const Matrix& matrix, uint8_t drawFlags);

    std::vector<std::unique_ptr<MeshRenderSegment>> segments;
    Model& owner;
    bool effectModel = false;
    render::IMaterialGroup* materialGroup = nullptr;
    std::unique_ptr<MaterialGroupCallback> groupCallback;
    IModelVertexPools& pools;
    bool sharedLayout = true;
    bool gpuSkinning = false;
    std::vector<SubMesh*> drawables;
    bool dirty = true;
    uint8_t renderContextFlag = 0;
    uint32_t generationSeen = 0;
    bool updatedOnce = false;
    const zubo::Matrix* boneMatrices = nullptr;
    uint32_t boneMatrixCount = 0;
    // One list per drawn record: the skin constants point into it until the next draw.
    std::vector<std::vector<BoneData>> boneData;
    ISkinPoseCache* poseCache = nullptr;
    const std::vector<std::vector<float>>* packedBuffers = nullptr;
    const std::vector<uint32_t>* packedSizes = nullptr;
    // The record's bones into its list; null when the record takes none.
    const BoneData* FillRecordBones(SubMesh& record, uint32_t& count);
    // The frame (the skin cache's count) whose draws read the cache; none before the first.
    uint32_t skinCacheFrame = 0;
    bool skinCacheQueued = false;
    struct ExtraPass {
        render::IExtTechnique* technique = nullptr;
        bool enabled = false;
        uint32_t word = 0;
        // The model's own variables of the pass; null while it sets none.
        std::unique_ptr<ModelExtTechnique> variables;
    };
    std::map<uint32_t, ExtraPass> extraPasses;
    // The plain pass items of a basket member, by the records' places in the drawn list; the renderer's.
    std::vector<render::RenderContext*> plainPassItems;
};

}  // namespace zubo::world
