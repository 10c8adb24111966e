#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"
#include "engine/terrain/chunk_vertex_pool.h"
#include "engine/terrain/i_chunk_terrain.h"
#include "engine/terrain/i_terrain.h"
#include "engine/terrain/terrain_file.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/space/scene_macro.h"

namespace zubo::render {
class IMaterial;
class ITexture;
}  // namespace zubo::render
namespace zubo::world {
class Scene;
}

namespace zubo::terrain {

class AsyncChunkLoading;
class ChunkData;
class ChunkLod;

// The ground of one scene: square chunks on a grid, read from their chunk files by tasks on the
// asynchronous loader around the terrain's viewers, attached to the scene (which reports them back as
// the object manager "TerrainChunk"), cached detached (nine at most) when the viewers move away, and
// queried for heights, rays, water and textures. The scene owns it and so does its script object:
// Release, from either, detaches it from the scene and deletes it. Main thread; only the tasks' loads
// run on the loader's worker.
class Terrain final : public ITerrain,
                      public IChunkTerrain,
                      public ISystemTerrain,
                      public world::ISceneTerrain,
                      public world::IObjectMgr {
public:
    static constexpr const char* kObjectType = "TerrainChunk";
    static constexpr int32_t kLodLevels = 10;
    static constexpr int32_t kLayers = 8;
    static constexpr int32_t kGlobalTextures = 4;
    static constexpr size_t kCacheSize = 9;
    // A viewer's chunk before it has one.
    static constexpr int32_t kNoChunk = 101;

    struct Viewer {
        int32_t id = 0;
        int32_t column = kNoChunk;
        int32_t row = kNoChunk;
        Vector3 position{3.4028235e38f, 0.0f, 3.4028235e38f};
        // Chunk rings kept loaded around the viewer's chunk, the chunk itself included.
        int32_t range = 2;
        float distance = 800.0f;
    };
    struct LodOverride {
        int32_t column;
        int32_t row;
        int32_t value;
    };
    // Called before a cached chunk is destroyed to make room.
    using ChunkEvictedCallback = std::function<void(Terrain& terrain, ChunkLod& chunk)>;

    // For a terrain read from a file; attaches itself to the scene.
    explicit Terrain(world::Scene* scene);
    // An empty terrain built in memory; attaches itself to the scene.
    Terrain(int32_t dimension, float unit, float layerScale, world::Scene* scene, int32_t blendTexelsPerCell);
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // Reads "<base>.ter" and the side files, then builds the materials and shared buffers; false (the
    // version problems logged) when the terrain cannot be used.
    bool ReadTerFile(const char* base);
    // Writes every loaded and cached chunk's file, "<base>.ter" and, with a water material,
    // "<base>_water.mtg"; nothing for an empty base.
    void Save(const char* base);
    // The materials and shared buffers of a terrain made in memory.
    bool InitMaterials();

    // IObjectMgr.
    const char* GetObjType() const override { return kObjectType; }
    // The loaded chunk whose draw item has that name ("terrain_<row>_<column>"); null otherwise.
    world::ISpaceObject* FindByName(const char* name) override;
    int32_t GetCount() const override { return static_cast<int32_t>(loaded.size()); }
    // Finishes the loading tasks in request order, refreshes the levels of detail against the active
    // camera and rebuilds the chunks' index lists.
    void Update() override;
    bool Add(world::ISpaceObject* object) override;
    bool Remove(world::ISpaceObject* object) override;
    void ForEach(world::IObjectQuery& query, const char* name) override;
    // ITerrain and IObjectMgr: detaches from the scene and deletes the terrain.
    void Release() override;

    // ISceneTerrain.
    float GetProgress() const override { return GetLoadingProgress(); }
    void SetLodDistance(int32_t level, float distance) override;
    void AddChunkLod(const int32_t triple[3]) override { SetChunkLod(triple[0], triple[1], triple[2]); }
    // The chunks draw alike at every quality.
    void SetRenderQuality(int32_t) override {}
    void ApplySceneMacros(const world::SceneMacro* macros, uint32_t count) override;
    void SetVisible(bool on) override { SetChunksVisible(on ? 1 : 0); }
    int32_t AddViewer() override;
    bool RemoveViewer(int32_t id) override;
    // A range above 0 that differs from the viewer's distance becomes its distance; then the position.
    void UpdateViewer(int32_t id, const Vector3& position, float range) override;

    // ITerrain.
    bool GetHeight(const float xz[2], float* height, float* normal, float* attribute) override;
    bool GetWaterHeight(const float xz[2], float* height) override;
    float GetUnit() override { return file.unit; }
    int32_t GetDimension() override { return file.dimension; }
    void InWhichChunk(const float xz[2], int32_t& column, int32_t& row) override;
    // The nearest hit of any loaded chunk, with that triangle's upward normal and the attribute of its
    // cell's first vertex.
    bool HitByRay(const Ray& ray, float& t, Vector3* normal, uint32_t* userData) override;
    bool HitWaterByRay(const Ray& ray, float& t) override;
    bool GetRange(int32_t& columnBegin, int32_t& columnEnd, int32_t& rowBegin, int32_t& rowEnd) override;
    bool GetViewRange(int32_t& columnBegin, int32_t& columnEnd, int32_t& rowBegin, int32_t& rowEnd) override;
    void SetGlobalTexture(int32_t index, const char* textureName) override;
    const char* PickTexture(const Ray& ray) override;
    const char* GetTexture(float x, float z) override;
    bool IsChunkLoaded(int32_t column, int32_t row) override;
    void SetScriptObject(PyObject* object) override { scriptObject = object; }
    PyObject* GetScriptObject() override { return scriptObject; }

    // IChunkTerrain.
    ChunkLod* FindChunk(int32_t x, int32_t y) override { return GetChunk(x, y); }
    const TerrainMaterials* GetMaterials() const override { return &materials; }
    ChunkVertexPool* GetVertexPool() override { return pool.get(); }
    bool IsWeatherOn() const override { return SceneWeather(); }
    // The entry of the chunk's key (column << 16 | row) in the blend configuration, at its scale.
    void GetBlendAtlasPlacement(int32_t column, int32_t row, float out[3]) const override;
    bool GetLoadedBounds(math3d::BoundingBox& out) override;

    // ISystemTerrain: every loaded and cached chunk's water takes a draw item of that technique type.
    void SetWaterTechType(int32_t type) override;

    // Viewers.
    void SetViewerPosition(int32_t id, const Vector3& position);
    float GetViewerDistance(int32_t id) const;
    // The range becomes ceil(distance / chunk size), at most the grid's width; a distance that is not
    // finite changes nothing.
    bool SetViewerDistance(int32_t id, float distance);
    const std::vector<Viewer>& GetViewers() const { return viewers; }

    // Settings and state.
    void SetValueRange(float low, float high);
    const float* GetValueRange() const { return valueRange; }
    void SetUserPair(int32_t a, int32_t b) { userPair = {a, b}; }
    void GetUserPair(int32_t& a, int32_t& b) const { a = userPair.first, b = userPair.second; }
    void SetChunksVisible(int32_t visible);
    float GetLodDistance(uint32_t level) const;
    int32_t GetLodCount() const { return lodCount; }
    void SetChunkLod(int32_t column, int32_t row, int32_t value);
    const LodOverride* GetChunkLodOverrides(int32_t& count) const;
    float GetLayerScale(uint32_t index) const;
    float GetChunkSize() const { return static_cast<float>(file.dimension) * file.unit; }
    bool ChunkExists(int32_t column, int32_t row) const;
    float GetLoadingProgress() const;
    void SetFlagA(bool on) { file.flagA = on ? 1 : 0; }
    bool GetFlagA() const { return file.flagA != 0; }
    void SetFlagB(bool on) { file.flagB = on ? 1 : 0; }
    bool GetFlagB() const { return file.flagB != 0; }
    void SetName(const char* base) { name = base != nullptr ? base : ""; }
    const char* GetName() const { return name.c_str(); }
    const TerrainFileData& GetFileData() const { return file; }
    static int32_t GetChunkKey(int32_t column, int32_t row);
    int32_t GetChunkKeyOf(world::ISpaceObject* object) const;
    math3d::BoundingBox& GetChunkBoundingBox(math3d::BoundingBox& out, int32_t column, int32_t row);
    bool InitTerrainTech();
    void SetMacros(const world::SceneMacro* macros, int32_t count);
    const std::vector<world::SceneMacro>& GetSceneMacros() const { return sceneMacros; }
    // Every loaded chunk's triangles inside the world box.
    void QueryTriangles(const math3d::BoundingBox& box, IntersectCallback& callback);

    // Chunks.
    ChunkLod* GetChunk(int32_t column, int32_t row) const;
    ChunkData* GetChunkData(int32_t column, int32_t row) const;
    // Visits the loaded chunks in key order.
    const std::map<int32_t, ChunkLod*>& GetLoadedChunks() const { return loaded; }
    size_t GetCachedCount() const { return cache.size(); }
    bool IsChunkCached(int32_t column, int32_t row) const { return cache.count(GetChunkKey(column, row)) != 0; }
    // The pending loads in request order.
    const std::vector<AsyncChunkLoading*>& GetLoadingTasks() const { return tasks; }
    // A flat chunk made at once, kept in the cache; true when it exists already, false when its base texture
    // does not load.
    bool CreateFlatChunk(int32_t column, int32_t row, const char* baseTexture);
    // Releases every loaded chunk's node and destroys the cached chunks.
    void ClearChunks();
    // Stores the value in the chunk's blend mode and sets its material up again.
    void SetChunkParam(int32_t column, int32_t row, int32_t value);
    void SetChunkEvictedCallback(ChunkEvictedCallback callback) { evicted = std::move(callback); }
    // The light map of a loaded or cached chunk: its atlas (none: no light map), placement, channel
    // word and value.
    void SetChunkLightmap(int32_t column, int32_t row, const char* texture, const float uvTransform[4], int32_t channel,
                          const float value[3]);

    // What the chunks' drawing takes from the terrain: the layers' replacement textures (null: the
    // chunk's own), the blend atlas with its scale and entries, the bake textures and the water material.
    render::ITexture* GetGlobalTexture(int32_t index) const override;
    render::ITexture* GetBlendAtlas() const override { return blendAtlas; }
    float GetBlendAtlasScale() const { return blendAtlasScale; }
    const std::map<int32_t, std::pair<float, float>>& GetBlendAtlasEntries() const { return blendAtlasEntries; }
    // 0: the diffuse or only texture, 1: the light map.
    render::ITexture* GetBakeTexture(int32_t slot) const override {
        return slot == 0 || slot == 1 ? bakeTextures[slot] : nullptr;
    }
    bool IsBakeLoaded() const override { return bakeLoaded; }
    render::IMaterial* GetWaterMaterial() const override { return waterMaterial; }
    world::Scene* GetScene() const { return scene; }

private:
    ~Terrain() override;

    // The scenes have no weather switch: the terrain's techniques and bake textures are those without.
    bool SceneWeather() const { return false; }
    void AttachToScene();
    void DetachFromScene();
    Viewer* FindViewer(int32_t id);
    const Viewer* FindViewerQuietly(int32_t id) const;
    void RequestAround(const Viewer& viewer);
    void RequestChunk(int32_t column, int32_t row, int32_t priority);
    void FinishTasks();
    void FinishTask(AsyncChunkLoading& task);
    bool NearViewer(int32_t column, int32_t row, bool strict) const;
    bool AttachChunk(ChunkLod* chunk);
    bool MoveToCache(ChunkLod* chunk);
    void UnloadFarChunks();
    void DestroyChunk(ChunkLod* chunk);
    void ApplyMacros(render::IMaterial* material, const world::SceneMacro* macros, uint32_t count);
    // The point relative to the chunk's node (its origin without one).
    Vector3 PlacementOf(const ChunkLod& chunk) const;
    bool LoadWaterMaterial(const std::string& base);
    void SaveWaterDocument(const std::string& base);
    void LoadBlendAtlas(const std::string& base);
    bool LoadBakeTextures(const std::string& base);

    TerrainFileData file;
    std::string name;
    world::Scene* scene;
    // Whether the scene took it as its manager and as its terrain.
    bool registered = false;
    bool sceneTerrain = false;
    TerrainMaterials materials;
    std::unique_ptr<ChunkVertexPool> pool;
    render::IMaterial* waterMaterial = nullptr;
    std::array<float, 16> cameraMatrix{};
    float valueRange[2] = {};
    float lodDistances[kLodLevels];
    int32_t lodCount = 3;
    std::vector<Viewer> viewers;
    std::pair<int32_t, int32_t> userPair{0, 0};
    std::map<int32_t, ChunkLod*> loaded;
    // Cached chunks with the order they came in, the oldest first to go.
    struct Cached {
        ChunkLod* chunk;
        uint64_t stamp;
    };
    std::map<int32_t, Cached> cache;
    uint64_t cacheClock = 0;
    std::vector<AsyncChunkLoading*> tasks;
    PyObject* scriptObject = nullptr;
    int32_t tasksStarted = 0;
    int32_t tasksFinished = 0;
    render::ITexture* globalTextures[kGlobalTextures] = {};
    render::ITexture* blendAtlas = nullptr;
    render::ITexture* bakeTextures[2] = {};
    float blendAtlasScale = 1.0f;
    std::map<int32_t, std::pair<float, float>> blendAtlasEntries;
    std::vector<LodOverride> lodOverrides;
    bool bakeLoaded = false;
    std::vector<world::SceneMacro> sceneMacros;
    ChunkEvictedCallback evicted;
};

}  // namespace zubo::terrain
