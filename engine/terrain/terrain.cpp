// The terrain as its scene's object manager, its settings and its queries.
#include "engine/terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/terrain/async_chunk_loading.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain_module_values.h"
#include "engine/terrain/terrain_script_head.h"
#include "engine/utils/log_front.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/scene_environment.h"

namespace zubo::terrain {
namespace {

// Chunk coordinates beyond this are nowhere near a grid of 100 chunks; a point at infinity or not a number
// lands here too.
constexpr float kFarChunk = 1.0e6f;

// Chunks are centred on multiples of their size, so this equals floor(value / size + 0.5). With
// size 100, chunk 0 covers -50 up to but not including 50: 49 gives 0, 50 gives 1, -51 gives -1.
int32_t ChunkCoordinate(float value, float size) {
    const float at = std::floor(((2.0f * value / size) + 1.0f) * 0.5f);
    // Written as a negation so that NaN, which fails every comparison, takes this branch too.
    // Casting such a value to an integer would be undefined. Far negative points get the same
    // positive coordinate.
    if (!(std::fabs(at) < kFarChunk))
        return static_cast<int32_t>(kFarChunk);
    return static_cast<int32_t>(at);
}

// Layer i lies over the layers below it.
int32_t StrongestLayer(const float weights[4]) {
    const float w1 = weights[1], w2 = weights[2], w3 = weights[3];
    // What remains visible of each layer once the higher ones cover it; the four shares add up to
    // 1. Weights 0.8, 0.5 and 0.2 for layers 1 to 3 give 0.08, 0.32, 0.4 and 0.2, so layer 2 wins
    // although layer 1 has the largest weight. weights[0] is not read.
    const float shown[4] = {(1 - w1) * (1 - w2) * (1 - w3), w1 * (1 - w2) * (1 - w3), w2 * (1 - w3), w3};
    int32_t best = 0;
    for (int32_t i = 1; i < 4; ++i) {
        // Strictly greater, so a tie goes to the lower layer and all-zero weights give layer 0.
        if (shown[i] > shown[best])
            best = i;
    }
    return best;
}

}  // namespace

Terrain::Terrain(world::Scene* scene) : scene(scene) {
    // A terrain made for loading takes its name from the file.
    std::memset(file.name, 0, sizeof(file.name));
    // Default distances are 0, 1000, 2000 and so on, until SetLodDistance replaces them.
    for (int32_t i = 0; i < kLodLevels; ++i)
        lodDistances[i] = static_cast<float>(i) * 1000.0f;
    viewers.emplace_back();
    const TerrainSystem& system = TerrainSystem::Instance();
    // The pool exists only for merged terrain; elsewhere a null pool means that chunks keep their
    // own buffers.
    if (system.IsMergeTerrain())
        pool = std::make_unique<ChunkVertexPool>(GetTerrainDevice(), system.UsesHalfFloatVertices(),
                                                 system.IsBakeTexture());
    // Last, so the scene receives a terrain whose pool is ready. It still runs before the body of
    // the other constructor, so the dimension, unit and scales are not set when the scene is told.
    AttachToScene();
}

Terrain::Terrain(int32_t dimension, float unit, float layerScale, world::Scene* scene, int32_t blendTexelsPerCell)
    : Terrain(scene) {
    std::memcpy(file.name, "terrain", sizeof(file.name));
    file.dimension = dimension;
    file.unit = unit;
    file.baseLayerScale = layerScale;
    file.layerScales.fill(layerScale);
    file.scaleSources.fill(1);
    file.blendTexelsPerCell = blendTexelsPerCell;
    // The delegated constructor made the pool before the dimension was known, so the grid size and
    // layout are handed over now.
    if (pool != nullptr)
        pool->SetParams(static_cast<uint16_t>(dimension), file.uvLayout);
}

Terrain::~Terrain() {
    TerrainSystem::Instance().RemoveTerrain(this);
    // The member is emptied before the object is detached. A script that still holds the object
    // gets an exception from its methods instead of reaching this terrain.
    DetachTerrainScript(std::exchange(scriptObject, nullptr));
    // A task the loader still has is taken back; one that runs is waited for, since it owns its chunk.
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    for (AsyncChunkLoading* task : tasks) {
        // RemoveTask answering false means the loader could not give the task back, hence the
        // wait. Without a loader neither is possible and the task is only released.
        if (loader != nullptr && task->GetProgress() > 0 && !loader->RemoveTask(task))
            loader->WaitResTask(task);
        task->Release();
    }
    tasks.clear();
    // The chunks draw with the pool and the materials: they go first.
    ClearChunks();
    pool.reset();
    if (waterMaterial != nullptr)
        waterMaterial->Release();
    materials.Release();
    for (render::ITexture* texture : globalTextures) {
        if (texture != nullptr)
            texture->Release();
    }
    for (render::ITexture* texture : bakeTextures) {
        if (texture != nullptr)
            texture->Release();
    }
    if (blendAtlas != nullptr)
        blendAtlas->Release();
}

// Records which of the two registrations succeeded, so that DetachFromScene undoes just those.
void Terrain::AttachToScene() {
    if (scene == nullptr)
        return;
    registered = scene->RegisterObjectMgr(this);
    sceneTerrain = scene->SetTerrain(this);
}

void Terrain::DetachFromScene() {
    if (scene == nullptr)
        return;
    if (registered)
        scene->UnregisterObjectMgr(this);
    // The scene may have been given another terrain since; that one must not be cleared.
    if (sceneTerrain && scene->GetSceneTerrain() == this)
        scene->SetTerrain(nullptr);
    // With both flags down, a second call does nothing.
    registered = sceneTerrain = false;
}

// Detaching comes first because the destructor does not do it: deleting a terrain directly would
// leave the scene with a pointer to it. The object must have been made with new and is gone on
// return.
void Terrain::Release() {
    DetachFromScene();
    delete this;
}

// Needs both renderer and device and fails without touching the materials if either is absent.
// Without a scene the fog keeps its default values.
bool Terrain::InitMaterials() {
    render::IRenderer* renderer = GetTerrainRenderer();
    device::ZuboDevice* device = GetTerrainDevice();
    if (renderer == nullptr || device == nullptr)
        return false;
    const TerrainSystem& system = TerrainSystem::Instance();
    world::FogInfo fog;
    if (scene != nullptr)
        scene->GetFogBlock(fog);
    materials.GetLook().extraMacros.clear();
    // The shared buffers are made only if the techniques succeeded. They depend on the dimension,
    // layer scales and layout in file, so those have to be set before this call.
    return materials.InitTechniques(*renderer, system.IsSinglePassMultiLayer(), fog.type, SceneWeather()) &&
           materials.InitSharedBuffers(*device, file.dimension, file.layerScales.data(), system.IsMergeTerrain(),
                                       system.UsesHalfFloatVertices(), file.uvLayout);
}

// Uses the scene's present fog type and weather, as InitMaterials does, but leaves the shared
// buffers alone.
bool Terrain::InitTerrainTech() {
    render::IRenderer* renderer = GetTerrainRenderer();
    if (renderer == nullptr)
        return false;
    world::FogInfo fog;
    if (scene != nullptr)
        scene->GetFogBlock(fog);
    return materials.InitTerrainTech(*renderer, fog.type, SceneWeather());
}

// ---- The scene's manager of "TerrainChunk" ------------------------------------------------------

world::ISpaceObject* Terrain::FindByName(const char* objectName) {
    if (objectName == nullptr)
        return nullptr;
    int32_t row = 0;
    int32_t column = 0;
    int consumed = 0;
    // The name holds the row before the column. %n records where parsing stopped, so trailing text
    // is refused. Comparing with the regenerated name refuses other spellings of the same numbers,
    // such as "terrain_01_2" for "terrain_1_2".
    if (std::sscanf(objectName, "terrain_%d_%d%n", &row, &column, &consumed) != 2 || objectName[consumed] != '\0' ||
        ChunkContextName(column, row) != objectName)
        return nullptr;
    return GetChunk(column, row);
}

bool Terrain::Add(world::ISpaceObject* object) {
    auto* chunk = dynamic_cast<ChunkLod*>(object);
    if (chunk == nullptr)
        return false;
    // A chunk already listed under this key is replaced in the map without being released.
    loaded[chunk->GetKey()] = chunk;
    return true;
}

bool Terrain::Remove(world::ISpaceObject* object) {
    auto* chunk = dynamic_cast<ChunkLod*>(object);
    if (chunk == nullptr)
        return false;
    const auto found = loaded.find(chunk->GetKey());
    // The entry goes only if it is this very chunk, since another may have been added under the
    // same key. The answer is true for any chunk, listed or not.
    if (found != loaded.end() && found->second == chunk)
        loaded.erase(found);
    return true;
}

void Terrain::ForEach(world::IObjectQuery& query, const char* objectName) {
    if (objectName != nullptr) {
        // With a name at most one object is visited, and an unknown name is not an error.
        if (world::ISpaceObject* found = FindByName(objectName))
            query.Test(found);
        return;
    }
    // The visitor may move chunks: the walk is over the keys as they were.
    std::vector<int32_t> keys;
    for (const auto& [key, chunk] : loaded)
        keys.push_back(key);
    for (int32_t key : keys) {
        // Looked up afresh because the visitor may have removed the chunk. A chunk added during
        // the walk is not visited unless it took one of the collected keys. Test returning false
        // ends the walk.
        const auto found = loaded.find(key);
        if (found != loaded.end() && !query.Test(found->second))
            return;
    }
}

void Terrain::Update() {
    FinishTasks();
    // Shared by every terrain: chunks that have a level choose again only every third update.
    static int32_t countdown = 1;
    // Starting from 1, the first update forces a choice; the counter then restarts at 3, so the
    // next forced ones are the fourth and the seventh.
    const bool force = --countdown <= 0;
    world::ICamera* camera = scene != nullptr ? scene->GetActiveCamera() : nullptr;
    world::ISpaceNode* node = camera != nullptr ? camera->GetSpaceNode() : nullptr;
    if (node != nullptr && std::memcmp(node->GetWorldMatrix().Data(), cameraMatrix.data(), sizeof(cameraMatrix)) != 0) {
        const Vector3 at = node->GetWorldPosition();
        const float viewer[3] = {at.x, at.y, at.z};
        for (const auto& [key, chunk] : loaded) {
            // A chunk without a level gets one at once, as it would otherwise wait for the next
            // forced update.
            if (force || !chunk->HasLevel())
                chunk->UpdateLod(viewer, lodDistances, lodCount);
        }
    }
    if (force)
        countdown = 3;
    // A separate pass after all levels are chosen. It runs on each update, even without a camera.
    for (const auto& [key, chunk] : loaded)
        chunk->UpdateIndices();
}

// ---- Settings -----------------------------------------------------------------------------------

void Terrain::SetValueRange(float low, float high) {
    // The pair is taken whole or not at all: a negative bound, an empty or reversed range, or NaN
    // leaves the old range standing.
    if (low >= 0.0f && high >= 0.0f && low < high) {
        valueRange[0] = low;
        valueRange[1] = high;
    }
}

void Terrain::SetChunksVisible(int32_t visible) {
    for (const auto& [key, chunk] : loaded)
        chunk->SetVisible(visible != 0, false, false);
}

void Terrain::SetLodDistance(int32_t level, float distance) {
    if (level >= 0 && level < kLodLevels)
        lodDistances[level] = distance;
}

float Terrain::GetLodDistance(uint32_t level) const {
    // A negative level passed by a caller becomes a huge unsigned number and fails the test as
    // well. -1 is the answer for a level that does not exist.
    return level < static_cast<uint32_t>(kLodLevels) ? lodDistances[level] : -1.0f;
}

float Terrain::GetLayerScale(uint32_t index) const {
    return index < static_cast<uint32_t>(kLayers) ? file.layerScales[index] : -1.0f;
}

void Terrain::SetChunkLod(int32_t column, int32_t row, int32_t value) {
    // The next update chooses every level again.
    cameraMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (ChunkLod* chunk = GetChunk(column, row))
        chunk->SetForcedLevelShift(value);
    // The value is recorded even if the chunk is not loaded. The list holds at most one entry a
    // chunk and none with value 0, which means no override.
    const auto same = std::find_if(lodOverrides.begin(), lodOverrides.end(),
                                   [&](const LodOverride& o) { return o.column == column && o.row == row; });
    if (same == lodOverrides.end()) {
        if (value != 0)
            lodOverrides.push_back({column, row, value});
    } else if (value == 0) {
        *same = lodOverrides.back();
        // Removal moves the last entry into the gap, so the order of the list is not kept.
        lodOverrides.pop_back();
    } else {
        same->value = value;
    }
}

// The pointer leads into the list itself, so a later SetChunkLod may invalidate it. An empty list
// gives null and a count of 0.
const Terrain::LodOverride* Terrain::GetChunkLodOverrides(int32_t& count) const {
    count = static_cast<int32_t>(lodOverrides.size());
    return lodOverrides.empty() ? nullptr : lodOverrides.data();
}

bool Terrain::ChunkExists(int32_t column, int32_t row) const { return file.HasChunk(column, row); }

float Terrain::GetLoadingProgress() const {
    // Nothing started counts as complete, which also avoids dividing by zero. Three of four tasks
    // finished give 0.75.
    return tasksStarted == 0 ? 1.0f : static_cast<float>(tasksFinished) / static_cast<float>(tasksStarted);
}

int32_t Terrain::GetChunkKey(int32_t column, int32_t row) { return MakeChunkKey(column, row); }

int32_t Terrain::GetChunkKeyOf(world::ISpaceObject* object) const {
    auto* chunk = dynamic_cast<ChunkLod*>(object);
    return chunk != nullptr ? chunk->GetKey() : 0;
}

// Finds only chunks in the loaded map; those in the cache are not seen here.
ChunkLod* Terrain::GetChunk(int32_t column, int32_t row) const {
    const auto found = loaded.find(GetChunkKey(column, row));
    return found != loaded.end() ? found->second : nullptr;
}

ChunkData* Terrain::GetChunkData(int32_t column, int32_t row) const {
    ChunkLod* chunk = GetChunk(column, row);
    return chunk != nullptr ? &chunk->GetData() : nullptr;
}

math3d::BoundingBox& Terrain::GetChunkBoundingBox(math3d::BoundingBox& out, int32_t column, int32_t row) {
    ChunkLod* chunk = GetChunk(column, row);
    world::ISpaceNode* node = chunk != nullptr ? chunk->GetSpaceNode() : nullptr;
    // A chunk that is not loaded or has no node gives a default-constructed box, so the result
    // alone does not tell the cases apart.
    out = node != nullptr ? node->GetBoundingBox(world::kWorldSpace) : math3d::BoundingBox();
    return out;
}

bool Terrain::IsChunkLoaded(int32_t column, int32_t row) {
    ChunkLod* chunk = GetChunk(column, row);
    // Being listed is not enough: a chunk without geometry yet counts as not loaded.
    return chunk != nullptr && chunk->GetData().HasGeometry();
}

void Terrain::SetGlobalTexture(int32_t index, const char* textureName) {
    if (index < 0 || index >= kGlobalTextures)
        return;
    // The terrain owns one reference to each replacement texture and drops the old one here; the
    // destructor releases those that remain.
    if (globalTextures[index] != nullptr)
        globalTextures[index]->Release();
    render::IRenderer* renderer = GetTerrainRenderer();
    // A null name or a missing renderer leaves no replacement.
    globalTextures[index] = renderer != nullptr && textureName != nullptr
                                ? renderer->LoadTexture(textureName, -3, 0, 0, nullptr, 0)
                                : nullptr;
    // Null is passed on too, so that loaded chunks learn that the replacement is gone.
    for (const auto& [key, chunk] : loaded)
        chunk->SetTexture(static_cast<uint32_t>(index), globalTextures[index]);
}

void Terrain::SetWaterTechType(int32_t type) {
    for (const auto& [key, chunk] : loaded)
        chunk->SetWaterTechType(type);
    // Cached chunks are told as well, so one that returns to use has the current type.
    for (const auto& [key, entry] : cache)
        entry.chunk->SetWaterTechType(type);
}

void Terrain::GetBlendAtlasPlacement(int32_t column, int32_t row, float out[3]) const {
    const auto found = blendAtlasEntries.find(GetChunkKey(column, row));
    // A chunk without an entry gets offset (0, 0) but still the atlas scale.
    out[0] = found != blendAtlasEntries.end() ? found->second.first : 0.0f;
    out[1] = found != blendAtlasEntries.end() ? found->second.second : 0.0f;
    out[2] = blendAtlasScale;
}

bool Terrain::GetLoadedBounds(math3d::BoundingBox& out) {
    bool any = false;
    for (const auto& [key, chunk] : loaded) {
        world::ISpaceNode* node = chunk->GetSpaceNode();
        if (node == nullptr)
            continue;
        const math3d::BoundingBox box = node->GetBoundingBox(world::kWorldSpace);
        if (!any) {
            // The first box is copied whole instead of being merged with whatever the caller
            // passed in. If no chunk has a node, out is left untouched.
            out = box;
            any = true;
            continue;
        }
        out.min = {std::min(out.min.x, box.min.x), std::min(out.min.y, box.min.y), std::min(out.min.z, box.min.z)};
        out.max = {std::max(out.max.x, box.max.x), std::max(out.max.y, box.max.y), std::max(out.max.z, box.max.z)};
    }
    // FromCenter is given the centre and half the size: corners at 0 and 10 on an axis become
    // centre 5 and half size 5.
    if (any)
        out = math3d::BoundingBox::FromCenter(out.GetCenter(), (out.max - out.min) * 0.5f);
    return any;
}

render::ITexture* Terrain::GetGlobalTexture(int32_t index) const {
    return index >= 0 && index < kGlobalTextures ? globalTextures[index] : nullptr;
}

void Terrain::ApplySceneMacros(const world::SceneMacro* macros, uint32_t count) {
    SetMacros(macros, static_cast<int32_t>(count));
}

void Terrain::ApplyMacros(render::IMaterial* material, const world::SceneMacro* macros, uint32_t count) {
    // Techniques are rebuilt only when TakeSceneMacros answers true, so repeating a setting need
    // not cost a rebuild.
    if (material != nullptr && world::TakeSceneMacros(*material, macros, count))
        material->RebuildTechniques();
}

void Terrain::SetMacros(const world::SceneMacro* macros, int32_t count) {
    if (macros == nullptr || count <= 0)
        return;
    // A name or value may fill its whole field without a terminating zero, so its length is
    // bounded by the field size.
    const auto field = [](const char* text) { return std::string(text, strnlen(text, world::SceneMacro::kFieldSize)); };
    for (int32_t i = 0; i < count; ++i) {
        const world::SceneMacro& record = macros[i];
        // Records are merged by name: holding A=1 and receiving A=2 and B=1 leaves A=2, B=1. A
        // name given twice in one call ends with its last value.
        const auto same = std::find_if(sceneMacros.begin(), sceneMacros.end(), [&](const world::SceneMacro& held) {
            return field(held.name) == field(record.name);
        });
        if (same != sceneMacros.end())
            std::memcpy(same->value, record.value, world::SceneMacro::kFieldSize);
        else
            sceneMacros.push_back(record);
    }
    // Chunk materials made from now on take the list too.
    MacroList& extra = materials.GetLook().extraMacros;
    extra.clear();
    for (const world::SceneMacro& held : sceneMacros)
        extra.emplace_back(field(held.name), field(held.value));
    // Materials that exist already receive only this call's records, not the accumulated list.
    for (const auto& [key, chunk] : loaded)
        ApplyMacros(chunk->GetMaterial(), macros, static_cast<uint32_t>(count));
    ApplyMacros(waterMaterial, macros, static_cast<uint32_t>(count));
}

void Terrain::SetChunkParam(int32_t column, int32_t row, int32_t value) {
    ChunkLod* chunk = GetChunk(column, row);
    if (chunk == nullptr)
        return;
    chunk->GetData().SetBlendMode(value);
    // The material first: its parameters are set on the one the chunk draws with.
    chunk->RefreshMaterial();
}

void Terrain::SetChunkLightmap(int32_t column, int32_t row, const char* texture, const float uvTransform[4],
                               int32_t channel, const float value[3]) {
    ChunkLod* chunk = GetChunk(column, row);
    if (chunk == nullptr) {
        // A chunk that is only in the cache takes the light map too. One found in neither place is
        // skipped, and the request is not remembered.
        const auto cached = cache.find(GetChunkKey(column, row));
        chunk = cached != cache.end() ? cached->second.chunk : nullptr;
    }
    if (chunk != nullptr)
        chunk->SetLightMap(texture, uvTransform, static_cast<uint32_t>(channel), value);
}

// ---- Queries ------------------------------------------------------------------------------------

void Terrain::InWhichChunk(const float xz[2], int32_t& column, int32_t& row) {
    // xz[1] is the world z coordinate and selects the row. The result may name a chunk that is not
    // loaded or does not exist.
    const float size = GetChunkSize();
    column = ChunkCoordinate(xz[0], size);
    row = ChunkCoordinate(xz[1], size);
}

bool Terrain::GetHeight(const float xz[2], float* height, float* normal, float* attribute) {
    int32_t column = 0;
    int32_t row = 0;
    InWhichChunk(xz, column, row);
    ChunkLod* chunk = GetChunk(column, row);
    // False without a loaded chunk, in which case the outputs are not written.
    return chunk != nullptr && chunk->GetHeight(xz, height, normal, attribute);
}

bool Terrain::GetWaterHeight(const float xz[2], float* height) {
    int32_t column = 0;
    int32_t row = 0;
    InWhichChunk(xz, column, row);
    ChunkLod* chunk = GetChunk(column, row);
    return chunk != nullptr && chunk->GetWaterHeight(xz, height);
}

bool Terrain::HitByRay(const Ray& ray, float& t, Vector3* normal, uint32_t* userData) {
    // Starts at the far end of the segment. Only strictly smaller fractions replace it, so the
    // nearest hit wins, a hit at exactly 1 does not count, and t stays 1 on a miss.
    t = 1.0f;
    const ChunkLod* nearest = nullptr;
    Vector3 nearestNormal;
    uint32_t nearestTriangle = 0;
    for (const auto& [key, chunk] : loaded) {
        float fraction = 1.0f;
        Vector3 hitNormal;
        uint32_t triangle = 0;
        if (chunk->HitByRay(ray.origin, ray.direction, fraction, &hitNormal, &triangle) && fraction < t) {
            t = fraction;
            nearest = chunk;
            nearestNormal = hitNormal;
            nearestTriangle = triangle;
        }
    }
    if (nearest == nullptr)
        return false;
    if (normal != nullptr)
        *normal = nearestNormal;
    if (userData != nullptr) {
        // The attribute of the cell's first vertex, as the height query reports it.
        const ChunkData& data = nearest->GetData();
        const int32_t b = data.GetGridSize();
        // A row of cells has 2 * b triangles, two a cell. With b = 16 a row has 32, so triangle 70
        // lies in row 2, and its remainder 6 halved gives column 3.
        const auto cells = static_cast<uint32_t>(2 * b);
        const auto col = static_cast<int32_t>((nearestTriangle % cells) / 2);
        const auto cellRow = static_cast<int32_t>(nearestTriangle / cells);
        const std::vector<uint32_t>& attributes = data.GetVertexAttributes();
        const auto vertex = static_cast<size_t>(data.VertexIndex(col, cellRow));
        *userData = vertex < attributes.size() ? attributes[vertex] : 0u;
    }
    return true;
}

bool Terrain::HitWaterByRay(const Ray& ray, float& t) {
    t = 1.0f;
    // Origin first, then the unnormalised direction, so the fractions are on the same scale as
    // those of HitByRay.
    const float segment[6] = {ray.origin.x,    ray.origin.y,    ray.origin.z,
                              ray.direction.x, ray.direction.y, ray.direction.z};
    for (const auto& [key, chunk] : loaded) {
        float fraction = 1.0f;
        if (chunk->HitWater(segment, &fraction) && fraction < t)
            t = fraction;
    }
    // t moves below 1 only on a hit, so it doubles as the flag.
    return t < 1.0f;
}

bool Terrain::GetRange(int32_t& columnBegin, int32_t& columnEnd, int32_t& rowBegin, int32_t& rowEnd) {
    const int32_t width = file.gridWidth;
    bool any = false;
    for (int32_t r = 0; r < width; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            // Rows of the grid are kGridSide entries apart whatever the width in use. Only entries
            // equal to 1 count as chunks, loaded or not.
            if (file.grid[static_cast<size_t>(r * TerrainFileData::kGridSide + c)] != 1)
                continue;
            // Half the width shifts grid places to chunk coordinates around 0: width 5 gives -2 to
            // 2, width 4 gives -2 to 1.
            const int32_t column = c - width / 2;
            const int32_t row = r - width / 2;
            if (!any) {
                // The first chunk sets all four bounds, so the caller's values do not enter the
                // result. Without any chunk they stay as passed.
                columnBegin = columnEnd = column;
                rowBegin = rowEnd = row;
                any = true;
            }
            columnBegin = std::min(columnBegin, column);
            columnEnd = std::max(columnEnd, column);
            rowBegin = std::min(rowBegin, row);
            rowEnd = std::max(rowEnd, row);
        }
    }
    return any;
}

bool Terrain::GetViewRange(int32_t& columnBegin, int32_t& columnEnd, int32_t& rowBegin, int32_t& rowEnd) {
    if (loaded.empty())
        return false;
    // Extreme starting values make the first chunk set every bound; the early return above keeps
    // them from reaching a caller.
    columnBegin = rowBegin = std::numeric_limits<int32_t>::max();
    columnEnd = rowEnd = std::numeric_limits<int32_t>::min();
    for (const auto& [key, chunk] : loaded) {
        columnBegin = std::min(columnBegin, chunk->GetX());
        columnEnd = std::max(columnEnd, chunk->GetX());
        rowBegin = std::min(rowBegin, chunk->GetY());
        rowEnd = std::max(rowEnd, chunk->GetY());
    }
    return true;
}

const char* Terrain::PickTexture(const Ray& ray) {
    float t = 1.0f;
    if (!HitByRay(ray, t, nullptr, nullptr))
        return nullptr;
    // The hit point's height is dropped, since layers are looked up by x and z only.
    return GetTexture(ray.origin.x + ray.direction.x * t, ray.origin.z + ray.direction.z * t);
}

// Finds the cell, then the texel within it, reads the blend weights there and names the layer that
// shows most. Null stands for no geometry, no blend map scale, a point outside the cell, no layers
// or a layer without a texture.
const char* Terrain::GetTexture(float x, float z) {
    const float xz[2] = {x, z};
    int32_t column = 0;
    int32_t row = 0;
    InWhichChunk(xz, column, row);
    const ChunkLod* chunk = GetChunk(column, row);
    if (chunk == nullptr || !chunk->GetData().HasGeometry())
        return nullptr;
    const ChunkData& data = chunk->GetData();
    const Vector3 placement = chunk->GetPlacement();
    // Relative to the chunk's placement, which is its centre; adding half the side below measures
    // from the corner instead.
    const float local[2] = {x - placement.x, z - placement.z};
    int32_t cx = 0;
    int32_t cz = 0;
    chunk->LocateCell(local, &cx, &cz);
    const int32_t n = data.GetBlendScale();
    const float unit = file.unit;
    const float half = static_cast<float>(data.GetGridSize()) * data.GetCellSize() * 0.5f;
    if (n <= 0)
        return nullptr;
    const float texel = unit / static_cast<float>(n);
    // Position inside the cell, counted in texels. With 16 cells of 10 units and n = 4, half is 80
    // and a texel 2.5 units; local x = -57 lies 23 from the corner, 3 into cell 2, and 3 / 2.5 =
    // 1.2 gives texel 1.
    const float uf = (half + local[0] - static_cast<float>(cx) * unit) / texel;
    const float vf = (half + local[1] - static_cast<float>(cz) * unit) / texel;
    // Guards the casts below: NaN and points outside the located cell fail it.
    if (!(uf >= 0.0f && uf < static_cast<float>(n) && vf >= 0.0f && vf < static_cast<float>(n)))
        return nullptr;
    const auto u = static_cast<int64_t>(uf);
    const auto v = static_cast<int64_t>(vf);
    float weights[4] = {};
    // Missing layers and absent maps keep weight 0. Layer 0 has no map; it shows wherever the
    // others leave it uncovered.
    const int32_t layers = std::min(data.GetLayerCount(), 4);
    for (int32_t i = 1; i < layers; ++i) {
        const uint8_t* map = data.GetBlendBuffer(static_cast<uint32_t>(i));
        const int64_t side = static_cast<int64_t>(data.GetGridSize()) * n;
        // The map is stored in texel rows across the whole chunk. With dimension 16, n = 4, cell
        // (2, 1) and texel (3, 2), the texel row is 4 + 2 = 6, and (6 * 16 + 2) * 4 + 3 = 395. The
        // 64-bit operands keep the products from overflowing.
        const int64_t at = ((n * static_cast<int64_t>(cz) + v) * file.dimension + cx) * n + u;
        // A chunk whose grid differs from the terrain's has no texel there.
        if (map != nullptr && at >= 0 && at < side * side)
            weights[i] = static_cast<float>(map[at]) / 255.0f;
    }
    const int32_t strongest = StrongestLayer(weights);
    // Layers without weight cannot win, so this holds only for a chunk with no layers at all,
    // where 0 comes back.
    if (strongest >= data.GetLayerCount())
        return nullptr;
    // The name belongs to the texture; callers that keep it longer must copy it.
    render::ITexture* texture = data.GetLayerTexture(strongest).Get();
    return texture != nullptr ? texture->GetName() : nullptr;
}

void Terrain::QueryTriangles(const math3d::BoundingBox& box, IntersectCallback& callback) {
    // Only loaded chunks are searched, and the box is passed to each of them without a test
    // against the chunk's bounds here.
    for (const auto& [key, chunk] : loaded)
        chunk->AABBCast(box, callback);
}

}  // namespace zubo::terrain
