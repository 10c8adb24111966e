#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/chunk_lod_indices.h"
#include "engine/terrain/chunk_vertex_pool.h"
#include "engine/terrain/i_chunk_terrain.h"
#include "engine/terrain/i_terrain.h"
#include "engine/terrain/terrain_vertex_formats.h"
#include "engine/render/i_render_geometry.h"
#include "engine/render/render_state_cache.h"
#include "engine/device/device_buffers.h"
#include "engine/utils/ref_ptr.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/space_object.h"

namespace zubo::device {
class ZuboDevice;
}
namespace zubo::render {
class IMaterial;
class IRenderEffect;
class ITexture;
class IVertexBuffer;
class RenderContext;
class RenderOverrides;
}  // namespace zubo::render

namespace zubo::terrain {

// The chunk of a loaded chunk file as a scene object, placed at (x * b * s, 0, y * b * s): it owns its
// data, brings its collision object into the scenes it enters, answers the queries on it in world
// coordinates and draws its ground (far away with the terrain's baked texture) and its water.
class ChunkLod final : public world::VisibleObject<world::IVisibleObject>,
                       public world::ISceneDrawable,
                       public world::ISortKeyed {
public:
    static constexpr int32_t kKind = 0x20000;
    // Scene flag of a chunk whose file asks for reflections.
    static constexpr int32_t kReflectedFlag = 0x2000000;

    ChunkLod(int32_t x, int32_t y, std::unique_ptr<ChunkData> data);
    ~ChunkLod() override;

    // The node moves to the chunk's place and takes its local box.
    void SetSpaceNode(world::ISpaceNode* node) override;
    void OnEnterScene(world::INodeScene* scene) override;
    void OnLeaveScene(world::INodeScene* scene) override;
    const char* GetTypeName() const override { return "TerrainChunk"; }
    int32_t GetType() const override { return kKind; }
    std::string GetName() const override { return name; }
    std::string GetFilename() const override { return data->GetPath(); }
    // A chunk keeps its "x_y" name and belongs to no object group.
    bool SetName(const char*) override { return false; }
    world::ObjectGroupMask GetObjectGroupMask() const override { return {}; }
    void SetObjectGroupMask(const world::ObjectGroupMask&) override {}
    // The distance along the view direction, never negative, with the bias added.
    float GetSortDepth(const Vector3& cameraPosition, const Vector3& viewDirection) override {
        return GetDistanceAlong(cameraPosition, viewDirection);
    }
    float GetDistanceAlong(const Vector3& point, const Vector3& direction);
    void SetSortBias(float bias) { SetBiasOffset(bias); }
    float GetSortBias() const { return GetBiasOffset(); }
    // The light processor's words, for the ground's and the water's draw items.
    world::ISortKeyed* AsSortKeyed() override { return this; }
    void SetSortKeys(uint32_t first, uint32_t second) override;

    // Level of detail. The terrain that owns the chunk answers its neighbours (none: no neighbour is
    // loaded).
    void SetTerrain(IChunkTerrain* owner) { terrain = owner; }
    // When above 0 the level is fixed at max(4, b >> shift).
    void SetForcedLevelShift(int32_t shift) { forcedLevelShift = shift; }
    int32_t GetForcedLevelShift() const { return forcedLevelShift; }
    // The own level from the viewer's distance to the centre of the chunk's world box; a chunk farther
    // than half its width from the viewer draws with the terrain's baked texture while baking is on.
    void UpdateLod(const float viewer[3], const float* thresholds, int32_t count);
    // Whether a chunk at that squared distance from the viewer draws baked.
    bool UseBakedTexture(float distanceSquared) const;
    bool IsBaked() const { return baked; }
    bool HasLevel() const { return wanted.own != 0; }
    // Sides take the loaded neighbours' levels; a changed record rebuilds the index list, and likewise
    // for the water.
    void UpdateIndices();
    const LevelRecord& GetLevels() const { return wanted; }
    const std::vector<uint16_t>& GetIndices() const { return indices; }
    uint32_t GetTriangleCount() const { return triangleCount; }
    // The water's levels: full detail with a cell mask, else the chunk's own, stitched to the
    // neighbours' water.
    const LevelRecord& GetWaterLevels() const { return wantedWater; }
    const std::vector<uint16_t>& GetWaterIndices() const { return waterIndices; }

    // Drawing, on the main thread once the chunk has arrived: its vertex streams, index buffer, draw item,
    // material and the material's textures. False when the device or the renderer makes none of them.
    bool InitRendering();
    // The streams in the merged pool's page: world positions with the slot in the normal's length.
    bool InitPoolStreams(ChunkVertexPool& pages);
    bool InitOwnStreams(device::ZuboDevice& device, const TerrainMaterials& shared);
    // The chunk's own material from its material name, else the terrain's for its blend mode and layers.
    void SetupMaterial();
    // Layer textures (the terrain's replacements first), normal and blend maps by parameter name or sampler
    // stage, the layer scale and dyeing colour, the light map and the physically based surface.
    void UpdateRenderParams();
    // The baked textures on the draw item's stages 0 and, with weather, 1.
    void UpdateBakedParams();
    // Merged terrain: the chunk's place in the blend atlas and its light-map rectangle in its pool slot.
    void UpdateMergedParams();
    void RefreshMaterial();
    // The texture under that index of the chunk's texture set, which the draw item samples.
    void SetTexture(uint32_t index, render::ITexture* texture);
    // ISceneDrawable: the chunk's draw item at its node when it has triangles, then its water.
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;
    // The ground's draw item alone, as it stands.
    void RenderGeometryOnly(render::ISceneContext& context) override;
    // The draw item takes the chunk's streams with that range.
    void ApplyDrawInfo(const render::DrawRange& range);
    render::RenderContext* GetRenderContext() const { return context; }
    // The water: its draw item made by the renderer's effect for the technique type, again for every new
    // type; nothing for a chunk without water.
    bool InitWaterRendering();
    void SetWaterTechType(int32_t type);
    render::IRenderEffect* GetWaterEffect() const { return waterEffect; }
    render::RenderContext* GetWaterContext() const;
    // Merged terrain: the chunk's draw item draws these ranges of its page (the chunk's batch and the ones
    // joining it).
    void DrawPoolRanges(render::ISceneContext& sceneContext, const std::vector<PoolDrawRange>& ranges);
    PoolDrawItem GetPoolDrawItem();
    int32_t GetPoolSlot() const { return slot.slot; }
    uint32_t GetBatchKey() const { return batchKey; }
    // The key of like merged chunks from the chunk's textures, matrices, dyeing colour and technique.
    void UpdateBatchKey();
    render::IMaterial* GetMaterial() const;

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t GetKey() const { return key; }
    ChunkData& GetData() { return *data; }
    const ChunkData& GetData() const { return *data; }
    // The world position of the chunk's local origin.
    const Vector3& GetOrigin() const { return origin; }
    // Where the queries place the chunk: its node's world position, its origin without a node.
    Vector3 GetPlacement() const;
    IChunkTerrain* GetTerrain() const { return terrain; }
    // Merged terrain: leaves the pool's draw list of this frame.
    void LeaveDrawList();
    // The light map: the atlas named (none: without a light map), the chunk's rectangle in it, its channel
    // word and value; the material is set up again. Only once the chunk draws.
    void SetLightMap(const char* atlas, const float rect[4], uint32_t word, const float value[3]);

    // The fraction along the segment of the nearest hit from above, with that triangle's unit normal and
    // index in the full-resolution list when asked for.
    bool HitByRay(const Vector3& start, const Vector3& segment, float& fraction, Vector3* normal,
                  uint32_t* triangle) const;
    // Every triangle whose box overlaps the world box; false from the callback stops.
    void AABBCast(const math3d::BoundingBox& box, ITerrain::IntersectCallback& callback) const;
    // Height and upward unit normal under a world point, with vertex a's attribute read as a float.
    bool GetHeight(const float xz[2], float* height, float* normal, float* attribute) const;
    bool GetWaterHeight(const float xz[2], float* level) const;
    // ray: start and segment, world coordinates.
    bool HitWater(const float ray[6], float* fraction) const;
    // The cell of a chunk-local point, not compared with the grid.
    void LocateCell(const float xz[2], int32_t* col, int32_t* row) const;

private:
    // The loaded neighbour on that side (0: y - 1, 1: x + 1, 2: y + 1, 3: x - 1).
    const ChunkLod* FindNeighbour(int32_t side) const;
    // B for masked water, else the chunk's own level.
    int32_t GetWaterLevel() const;
    void UpdateWaterIndices();
    // The index list into the device buffer and the draw range after it.
    void UploadIndices();
    void UploadWaterIndices();
    void BindTexture(uint32_t stage, render::ITexture* texture, const float* matrix, uint32_t samplerBlock);
    // By parameter name, with the samplers of the stage it would take.
    void BindNamed(render::IMaterial& material, const std::string& parameter, render::ITexture* texture, uint32_t stage,
                   uint32_t samplerBlock);
    // The terrain's replacement of the layer, else the chunk's own texture.
    render::ITexture* LayerTexture(int32_t layer) const;
    void UpdateLightMapParams(render::IMaterial& material);
    void UpdateSurfaceParams(render::IMaterial& material);
    // The draw item takes the baked or the chosen material.
    void SwitchBaked(bool on);
    void ReleaseWater();
    void ReleaseRendering();
    // Made on first use from the chunk's blend maps.
    render::ITexture* GetBlendTexture();
    render::ITexture* GetAlphaTexture(int32_t layer);

    int32_t x;
    int32_t y;
    int32_t key;
    std::string name;
    Vector3 origin;
    std::unique_ptr<ChunkData> data;
    IChunkTerrain* terrain = nullptr;
    LevelRecord wanted;
    LevelRecord built;
    int32_t forcedLevelShift = 0;
    std::vector<uint16_t> indices;
    uint32_t triangleCount = 0;
    LevelRecord wantedWater;
    LevelRecord builtWater;
    std::vector<uint16_t> waterIndices;

    RefPtr<device::DeviceVertexBuffer> positionBuffer;
    RefPtr<device::DeviceVertexBuffer> colourBuffer;
    RefPtr<device::DeviceVertexBuffer> bakeBuffer;
    RefPtr<device::DeviceIndexBuffer> indexBuffer;
    render::IVertexBuffer* streams = nullptr;
    render::RenderContext* context = nullptr;
    render::RenderOverrides* textureSet = nullptr;
    render::IMaterial* ownMaterial = nullptr;
    // What SetupMaterial chose: the own material or the terrain's; not held.
    render::IMaterial* chosenMaterial = nullptr;
    bool baked = false;
    // State block 2 of every draw: the terrain's stencil bits written.
    render::StatesPtr stencilStates;
    ChunkVertexPool* pool = nullptr;
    ChunkVertexPool::Placement slot;
    uint32_t fillers = 0;
    uint32_t batchKey = 0;
    render::ITexture* blendTexture = nullptr;
    render::ITexture* alphaTextures[4] = {};
    // The page's slot parameters given to the material, by the page's change counter.
    bool pageParamsGiven = false;
    uint32_t pageParamCounter = 0;

    RefPtr<device::DeviceIndexBuffer> waterIndexBuffer;
    RefPtr<device::DeviceVertexBuffer> waterVertices;
    render::IVertexBuffer* waterStreams = nullptr;
    render::IRenderEffect* waterEffect = nullptr;
    // Triangles of the water's list in its device buffer.
    uint32_t waterTriangles = 0;
};

// Chunk keys: the column in the high 16 bits, the row's low 16 bits below.
inline int32_t MakeChunkKey(int32_t column, int32_t row) {
    return static_cast<int32_t>((static_cast<uint32_t>(column) << 16) | (static_cast<uint32_t>(row) & 0xFFFFu));
}

}  // namespace zubo::terrain
