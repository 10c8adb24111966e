// The terrain's chunks around its viewers: requests ring by ring, loading tasks finished in request order,
// attached chunks, and the cache of detached ones.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/terrain/async_chunk_loading.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain.h"
#include "engine/utils/log_front.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::terrain {
namespace {

constexpr int32_t kCentrePriority = 3;
constexpr int32_t kRingPriority = 2;

// Viewer ids after 0, for every terrain of the process.
std::atomic<int32_t> g_viewerIds{0};

bool Within(int32_t a, int32_t b, int32_t range, bool strict) {
    const int64_t distance = std::llabs(static_cast<int64_t>(a) - static_cast<int64_t>(b));
    return strict ? distance < range : distance <= range;
}

}  // namespace

// ---- Viewers ------------------------------------------------------------------------------------

Terrain::Viewer* Terrain::FindViewer(int32_t id) {
    const auto found = std::find_if(viewers.begin(), viewers.end(), [id](const Viewer& v) { return v.id == id; });
    if (found != viewers.end())
        return &*found;
    common::LogError("Invalid viewer in terrain %d", id);
    return nullptr;
}

const Terrain::Viewer* Terrain::FindViewerQuietly(int32_t id) const {
    const auto found = std::find_if(viewers.begin(), viewers.end(), [id](const Viewer& v) { return v.id == id; });
    return found != viewers.end() ? &*found : nullptr;
}

int32_t Terrain::AddViewer() {
    Viewer viewer;
    viewer.id = g_viewerIds.fetch_add(1) + 1;
    if (!viewers.empty()) {
        viewer.range = viewers.front().range;
        viewer.distance = viewers.front().distance;
    }
    viewers.push_back(viewer);
    return viewer.id;
}

bool Terrain::RemoveViewer(int32_t id) {
    Viewer* viewer = FindViewer(id);
    if (viewer == nullptr)
        return false;
    *viewer = viewers.back();
    viewers.pop_back();
    return true;
}

float Terrain::GetViewerDistance(int32_t id) const {
    const Viewer* viewer = FindViewerQuietly(id);
    if (viewer == nullptr)
        common::LogError("Invalid viewer in terrain %d", id);
    return viewer != nullptr ? viewer->distance : 0.0f;
}

void Terrain::SetViewerPosition(int32_t id, const Vector3& position) {
    Viewer* viewer = FindViewer(id);
    if (viewer == nullptr)
        return;
    viewer->position = position;
    const float xz[2] = {position.x, position.z};
    int32_t column = 0;
    int32_t row = 0;
    InWhichChunk(xz, column, row);
    if (column == viewer->column && row == viewer->row)
        return;
    viewer->column = column;
    viewer->row = row;
    // Requests may attach cached chunks but never move viewers: the record stays where it is.
    RequestAround(*viewer);
    UnloadFarChunks();
    cameraMatrix.fill(0.0f);
}

bool Terrain::SetViewerDistance(int32_t id, float distance) {
    Viewer* viewer = FindViewer(id);
    if (viewer == nullptr || !std::isfinite(distance))
        return false;
    viewer->distance = distance;
    // No ring beyond the grid's width holds a chunk that the viewer's chunk could reach.
    const double rings = std::ceil(static_cast<double>(distance) / GetChunkSize());
    viewer->range = static_cast<int32_t>(std::clamp(rings, 0.0, static_cast<double>(file.gridWidth)));
    viewer->column = viewer->row = kNoChunk;
    SetViewerPosition(id, viewer->position);
    return true;
}

void Terrain::UpdateViewer(int32_t id, const Vector3& position, float range) {
    Viewer* viewer = FindViewer(id);
    if (viewer == nullptr)
        return;
    // The load manager's 0 is a range nobody set: the terrain keeps its own.
    if (range > 0.0f && std::isfinite(range) && range != viewer->distance) {
        viewer->position = position;
        SetViewerDistance(id, range);
        return;
    }
    SetViewerPosition(id, position);
}

bool Terrain::NearViewer(int32_t column, int32_t row, bool strict) const {
    return std::any_of(viewers.begin(), viewers.end(), [&](const Viewer& v) {
        return Within(column, v.column, v.range, strict) && Within(row, v.row, v.range, strict);
    });
}

// ---- Requests -----------------------------------------------------------------------------------

void Terrain::RequestAround(const Viewer& viewer) {
    const int32_t c = viewer.column;
    const int32_t r = viewer.row;
    RequestChunk(c, r, kCentrePriority);
    for (int32_t k = 1; k < viewer.range; ++k) {
        for (int32_t j = 0; j <= k; ++j) {
            RequestChunk(c + j, r + k, kRingPriority);
            RequestChunk(c + j, r - k, kRingPriority);
        }
        for (int32_t j = 0; j < k; ++j) {
            RequestChunk(c - k + j, r + k, kRingPriority);
            RequestChunk(c - k + j, r - k, kRingPriority);
        }
        for (int32_t j = 0; j < k; ++j) {
            RequestChunk(c + k, r + j, kRingPriority);
            RequestChunk(c - k, r + j, kRingPriority);
        }
        for (int32_t j = 0; j + 1 < k; ++j) {
            RequestChunk(c + k, r - k + 1 + j, kRingPriority);
            RequestChunk(c - k, r - k + 1 + j, kRingPriority);
        }
    }
}

void Terrain::RequestChunk(int32_t column, int32_t row, int32_t priority) {
    if (!ChunkExists(column, row) || GetChunk(column, row) != nullptr)
        return;
    const int32_t key = GetChunkKey(column, row);
    const auto cached = cache.find(key);
    if (cached != cache.end()) {
        ChunkLod* chunk = cached->second.chunk;
        cache.erase(cached);
        if (AttachChunk(chunk) && !sceneMacros.empty()) {
            if (render::IMaterial* material = chunk->GetMaterial())
                ApplyMacros(material, sceneMacros.data(), static_cast<uint32_t>(sceneMacros.size()));
        }
        return;
    }
    // A task cancelled while it waited may never load: a request after it needs a task of its own.
    const bool requested = std::any_of(tasks.begin(), tasks.end(), [&](const AsyncChunkLoading* task) {
        return task->GetX() == column && task->GetY() == row && !task->IsCancelled();
    });
    if (requested)
        return;
    auto* task = new AsyncChunkLoading(column, row, name.c_str(), true, priority);
    tasks.push_back(task);
    task->Start();
    ++tasksStarted;
}

// ---- Tasks --------------------------------------------------------------------------------------

void Terrain::FinishTasks() {
    while (!tasks.empty() && tasks.front()->GetProgress() <= 0) {
        AsyncChunkLoading* task = tasks.front();
        tasks.erase(tasks.begin());
        FinishTask(*task);
        task->Release();
    }
}

void Terrain::FinishTask(AsyncChunkLoading& task) {
    if (++tasksFinished == tasksStarted)
        tasksStarted = tasksFinished = 0;
    if (task.GetProgress() < 0)
        return;
    std::unique_ptr<ChunkLod> result = task.TakeResult();
    if (result == nullptr)
        return;
    ChunkLod* chunk = result.release();
    // A second load of a chunk the terrain has (a request after a cancelled one) is not kept.
    if (GetChunk(chunk->GetX(), chunk->GetY()) != nullptr || cache.count(chunk->GetKey()) != 0) {
        DestroyChunk(chunk);
        return;
    }
    // Only into the block the viewers keep: a load that was under way when a viewer moved or narrowed its
    // range, and now lands a ring beyond, would stay drawn until that viewer next changed chunk.
    if (NearViewer(chunk->GetX(), chunk->GetY(), true))
        AttachChunk(chunk);
    else if (!MoveToCache(chunk))
        DestroyChunk(chunk);
}

// ---- Chunks in the scene and in the cache -------------------------------------------------------

bool Terrain::AttachChunk(ChunkLod* chunk) {
    if (chunk->GetTerrain() == nullptr) {
        chunk->SetTerrain(this);
        if (!chunk->InitRendering()) {
            common::LogError("Unable to init chunk(%d, %d) rendering resource", chunk->GetX(), chunk->GetY());
            DestroyChunk(chunk);
            return false;
        }
        const auto shift = std::find_if(lodOverrides.begin(), lodOverrides.end(), [&](const LodOverride& o) {
            return o.column == chunk->GetX() && o.row == chunk->GetY();
        });
        chunk->SetForcedLevelShift(shift != lodOverrides.end() ? shift->value : 0);
    }
    if (scene == nullptr || !scene->AddObject(chunk)) {
        DestroyChunk(chunk);
        return false;
    }
    // The scene's bounds take the chunk in.
    world::ISpaceNode* node = chunk->GetSpaceNode();
    math3d::BoundingBox bounds = scene->GetBounding();
    const math3d::BoundingBox& box = node->GetBoundingBox(world::kWorldSpace);
    if (box.valid != 0) {
        if (bounds.valid == 0) {
            bounds = box;
        } else {
            bounds.min = Vector3(std::min(bounds.min.x, box.min.x), std::min(bounds.min.y, box.min.y),
                                 std::min(bounds.min.z, box.min.z));
            bounds.max = Vector3(std::max(bounds.max.x, box.max.x), std::max(bounds.max.y, box.max.y),
                                 std::max(bounds.max.z, box.max.z));
            bounds.halfExtents = (bounds.max - bounds.min) * 0.5f;
        }
        scene->SetBounding(bounds);
    }
    return true;
}

void Terrain::DestroyChunk(ChunkLod* chunk) {
    if (world::ISpaceNode* node = chunk->GetSpaceNode())
        node->Release();
    else
        chunk->Release();
}

bool Terrain::MoveToCache(ChunkLod* chunk) {
    // Out of the scene graph: the scene reports it back through Remove.
    if (world::ISpaceNode* node = chunk->GetSpaceNode()) {
        node->DetachObject();
        node->Release();
    }
    chunk->LeaveDrawList();
    const int32_t key = chunk->GetKey();
    if (cache.count(key) != 0)
        return false;
    // Room is made only for a chunk the cache takes: the oldest goes.
    if (cache.size() >= kCacheSize) {
        auto oldest = cache.begin();
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->second.stamp < oldest->second.stamp)
                oldest = it;
        }
        ChunkLod* evictedChunk = oldest->second.chunk;
        cache.erase(oldest);
        if (evicted)
            evicted(*this, *evictedChunk);
        DestroyChunk(evictedChunk);
    }
    cache[key] = {chunk, ++cacheClock};
    return true;
}

void Terrain::UnloadFarChunks() {
    std::vector<ChunkLod*> far;
    for (const auto& [key, chunk] : loaded) {
        if (!NearViewer(chunk->GetX(), chunk->GetY(), true))
            far.push_back(chunk);
    }
    for (ChunkLod* chunk : far) {
        if (!MoveToCache(chunk))
            DestroyChunk(chunk);
    }
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    for (AsyncChunkLoading* task : tasks) {
        if (NearViewer(task->GetX(), task->GetY(), false) || task->GetProgress() != AsyncChunkLoading::kQueued ||
            task->IsCancelled())
            continue;
        task->Cancel();
        // Taken back before it ran: it never will.
        if (loader != nullptr && loader->RemoveTask(task))
            task->MarkWithdrawn();
    }
}

bool Terrain::CreateFlatChunk(int32_t column, int32_t row, const char* baseTexture) {
    const int32_t key = GetChunkKey(column, row);
    if (loaded.count(key) != 0 || cache.count(key) != 0)
        return true;
    auto data = std::make_unique<ChunkData>(column, row);
    data->InitFlat(file.dimension, file.unit, column, row, file.blendTexelsPerCell, baseTexture);
    // Without its base layer the chunk would save a file of no layers, which no reader takes.
    if (data->GetLayerCount() == 0)
        return false;
    auto* chunk = new ChunkLod(column, row, std::move(data));
    chunk->SetTerrain(this);
    if (!chunk->InitRendering()) {
        chunk->Release();
        return false;
    }
    if (!MoveToCache(chunk)) {
        DestroyChunk(chunk);
        return false;
    }
    file.SetChunk(column, row, true);
    return true;
}

void Terrain::ClearChunks() {
    const std::map<int32_t, ChunkLod*> attached = loaded;
    for (const auto& [key, chunk] : attached)
        DestroyChunk(chunk);
    loaded.clear();
    for (const auto& [key, entry] : cache)
        DestroyChunk(entry.chunk);
    cache.clear();
}

}  // namespace zubo::terrain
