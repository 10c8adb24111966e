// The load manager's viewers and the streaming step around them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/scene/i_detour.h"
#include "engine/world/space/i_open_world_lod.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_async_task.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/scene/scene_loading_task.h"
#include "engine/world/space/scene_node.h"

namespace zubo::world {
namespace {

// Used per axis for positions and also as the smallest change of a range that counts, so repeated
// equal calls cost no streaming step.
constexpr float kViewerMoveEpsilon = 0.0001f;
constexpr float kUnbounded = 3.4028235e38f;
// Keeps the load box short of the next ring's chunks. LoadBoxesMeet counts touching faces, so a
// box ending exactly on a chunk border would hold on to the chunk beyond it.
constexpr float kLoadBoxShrink = 0.9f;

// One counter for every manager in the process, so ids do not repeat between scenes. It starts at
// 1 because RemoveViewer refuses id 0.
std::atomic<int32_t> nextViewerId{1};

// Inclusive on every axis: boxes that share only a face meet.
bool LoadBoxesMeet(const math3d::BoundingBox& a, const math3d::BoundingBox& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

// Far outside the grid, or not a number: no chunk.
std::optional<int32_t> ChunkOf(float coordinate, float size) {
    // Chunks are centred on multiples of the size. With size 100, chunk 0 covers -50 up to but not
    // including 50: 49 gives 0, 50 gives 1 and -51 gives -1.
    const float at = std::floor(coordinate / size + 0.5f);
    // The limit also keeps the cast inside the int32 range, and a NaN fails the comparison.
    return std::fabs(at) < 1.0e6f ? std::optional<int32_t>(static_cast<int32_t>(at)) : std::nullopt;
}

}  // namespace

// In plain file mode height is ignored and every file whose box covers the point in x and z must
// be loaded; a point that no file covers counts as not loaded. Otherwise the answer is that of the
// one chunk under the point.
bool SceneLoadMgr::IsNodeLoadedAt(const Vector3& position) {
    const auto loadedNode = [this](const std::string& name) {
        return IsNodeLoaded(name) && FindNodeByName(name) != nullptr;
    };
    if (plainFileMode) {
        bool any = false;
        for (const SceneFileRecord& record : files) {
            const math3d::BoundingBox& box = record.worldBox;
            if (box.valid == 0 || !(position.x >= box.min.x && position.x <= box.max.x && position.z >= box.min.z &&
                                    position.z <= box.max.z))
                continue;
            if (!loadedNode(record.name))
                return false;
            any = true;
        }
        return any;
    }
    const std::optional<int32_t> x = ChunkOf(position.x, chunkSize), z = ChunkOf(position.z, chunkSize);
    return x && z && loadedNode(ChunkName(*x, *z));
}

// The pointer aims into viewers, so adding or removing a viewer can leave it stale. Look the id up
// again after anything that may do so.
SceneLoadMgr::Viewer* SceneLoadMgr::FindViewer(int32_t id) {
    const auto found = std::find_if(viewers.begin(), viewers.end(), [id](const Viewer& v) { return v.id == id; });
    return found != viewers.end() ? &*found : nullptr;
}

const SceneLoadMgr::Viewer* SceneLoadMgr::FindViewer(int32_t id) const {
    const auto found = std::find_if(viewers.begin(), viewers.end(), [id](const Viewer& v) { return v.id == id; });
    return found != viewers.end() ? &*found : nullptr;
}

// The view range is copied from the front record, so viewers must not be empty. Terrain and
// navigation viewers are made only for the parts the scene has at this moment.
int32_t SceneLoadMgr::AddViewer() {
    Viewer viewer;
    viewer.id = nextViewerId.fetch_add(1);
    viewer.viewRange = viewers.front().viewRange;
    if (ISceneTerrain* terrain = scene.GetSceneTerrain())
        viewer.terrainViewer = terrain->AddViewer();
    if (INavigationObject* navigation = scene.GetNavigationObject(false))
        viewer.navigationViewer = navigation->AddViewer();
    viewers.push_back(viewer);
    return viewer.id;
}

// The last record is copied over the removed one, so the order of viewers is not kept and pointers
// to either record stop being valid. Viewer 0 is refused before the search.
bool SceneLoadMgr::RemoveViewer(int32_t id) {
    if (id == 0) {
        common::LogError("unable to remove viewer 0");
        return false;
    }
    const auto found = std::find_if(viewers.begin(), viewers.end(), [id](const Viewer& v) { return v.id == id; });
    if (found == viewers.end()) {
        common::LogError("viewer not found: id == %d", id);
        return false;
    }
    ISceneTerrain* terrain = scene.GetSceneTerrain();
    if (terrain != nullptr && found->terrainViewer >= 0)
        terrain->RemoveViewer(found->terrainViewer);
    if (INavigationObject* navigation = scene.GetNavigationObject(false))
        navigation->RemoveViewer(found->navigationViewer);
    *found = viewers.back();
    viewers.pop_back();
    return true;
}

// When the id is unknown, out is left as it was.
bool SceneLoadMgr::GetViewerPosition(int32_t id, Vector3& out) const {
    const Viewer* viewer = FindViewer(id);
    if (viewer == nullptr)
        return false;
    out = viewer->position;
    return true;
}

// An unknown id reads as 0, which a caller cannot tell from a range of 0.
float SceneLoadMgr::GetRangeField(int32_t id, float Viewer::*field) const {
    const Viewer* viewer = FindViewer(id);
    return viewer != nullptr ? viewer->*field : 0.0f;
}

float SceneLoadMgr::GetViewRange(int32_t id) const { return GetRangeField(id, &Viewer::viewRange); }

float SceneLoadMgr::GetTerrainRange(int32_t id) const { return GetRangeField(id, &Viewer::terrainRange); }

float SceneLoadMgr::GetDetourRange(int32_t id) const { return GetRangeField(id, &Viewer::detourRange); }

void SceneLoadMgr::ReRange(Viewer& viewer) {
    // The next update computes the chunk and area again from the old position.
    viewer.hasChunk = false;
    viewer.areaHash = 0;
    // A copy is needed: MoveViewer compares the new position with the stored one, and the stored
    // one is overwritten next.
    const Vector3 position = viewer.position;
    // This lies so far from any usual position that MoveViewer does not return early for a viewer
    // that stands still.
    viewer.position = Vector3(kUnbounded, 0.0f, kUnbounded);
    UpdateViewer(viewer.id, position);
}

// With the level of detail on, only the view range is clamped; the terrain and detour ranges take
// the value as asked, and only when the scene has a part that uses them.
void SceneLoadMgr::SetViewRange(int32_t id, float range) {
    Viewer* viewer = FindViewer(id);
    // The test is negated so that a NaN range is turned away along with an unchanged one.
    if (viewer == nullptr || !(std::fabs(range - viewer->viewRange) >= kViewerMoveEpsilon))
        return;
    IOpenWorldLod* lod = scene.GetOpenWorldLod();
    viewer->viewRange = lod != nullptr && lod->IsOn() ? lod->ClampViewRange(range) : range;
    if (scene.GetSceneTerrain() != nullptr || scene.GetLandscape() != nullptr)
        viewer->terrainRange = range;
    if (scene.GetNavigationObject(false) != nullptr)
        viewer->detourRange = range;
    ReRange(*viewer);
}

// Shared by the terrain and detour setters. The range is stored first, since ReRange runs a whole
// streaming step that reads it.
void SceneLoadMgr::SetRangeField(int32_t id, float range, float Viewer::*field) {
    Viewer* viewer = FindViewer(id);
    if (viewer == nullptr || !(std::fabs(range - viewer->*field) >= kViewerMoveEpsilon))
        return;
    viewer->*field = range;
    ReRange(*viewer);
}

void SceneLoadMgr::SetTerrainRange(int32_t id, float range) { SetRangeField(id, range, &Viewer::terrainRange); }

void SceneLoadMgr::SetDetourRange(int32_t id, float range) { SetRangeField(id, range, &Viewer::detourRange); }

// Decides whether a loaded or pending scene is kept. Scenes loaded by area are judged only by the
// name sets of this step. Scenes loaded by distance are looked at only when moved is set, and one
// viewer in reach is enough to keep them, so a viewer walking away does not unload what another
// still needs.
bool SceneLoadMgr::Stays(int32_t loadState, const std::string& name, int32_t x, int32_t z,
                         const math3d::BoundingBox& box, bool moved, const ConvexAreas::Names& areas,
                         const ConvexAreas::Names& points) const {
    if (loadState == SceneLoadingTask::kArea || loadState == SceneLoadingTask::kKindArea)
        return areas.count(name) != 0;
    if (loadState == SceneLoadingTask::kPointArea)
        return points.count(name) != 0;
    if (!moved)
        return true;
    if (mode != 2) {
        return std::any_of(viewers.begin(), viewers.end(),
                           [&](const Viewer& v) { return v.loadBox.valid != 0 && LoadBoxesMeet(box, v.loadBox); });
    }
    const float range = scene.GetChunkRangeInConvex();
    // In mode 2 a range below 1, or a NaN, keeps no chunk loaded by distance.
    if (!(range >= 1.0f))
        return false;
    // Matches the rings LoadChunksAround walks. A range of 250 with chunks of 100 gives 3, so
    // chunks up to 2 away stay, and those are the ones loaded. A wider test here would keep chunks
    // that are not asked for, a narrower one would unload chunks just requested.
    const int32_t reach = static_cast<int32_t>(std::ceil(range / chunkSize));
    return std::any_of(viewers.begin(), viewers.end(), [&](const Viewer& v) {
        return v.hasChunk && std::abs(v.chunkX - x) < reach && std::abs(v.chunkZ - z) < reach;
    });
}

void SceneLoadMgr::UpdateViewer(int32_t id, const Vector3& position) {
    // The game's area callback may destroy the scene, and this manager with it, once the step is done.
    scene.BeginScriptPass();
    MoveViewer(id, position);
    // Keep this last: nothing of the manager may be touched after it.
    scene.EndScriptPass();
}

// One streaming step: store the position, find the chunk and area, collect the scenes wanted, drop
// those no longer wanted, then request the new ones. It does real work only when the chunk, the
// area or the level of detail changed; a step inside one chunk ends early.
void SceneLoadMgr::MoveViewer(int32_t id, const Vector3& position) {
    Viewer* viewer = FindViewer(id);
    if (viewer == nullptr)
        return;
    // A NaN coordinate fails these tests and so counts as a move; ChunkOf then gives no chunk for
    // a NaN in x or z.
    if (std::fabs(position.x - viewer->position.x) <= kViewerMoveEpsilon &&
        std::fabs(position.y - viewer->position.y) <= kViewerMoveEpsilon &&
        std::fabs(position.z - viewer->position.z) <= kViewerMoveEpsilon)
        return;
    viewer->position = position;
    if (INavigationObject* navigation = scene.GetNavigationObject(false))
        navigation->Update();
    // A viewer added before the scene had its terrain has none there.
    ISceneTerrain* terrain = scene.GetSceneTerrain();
    if (terrain != nullptr && viewer->terrainViewer >= 0)
        terrain->UpdateViewer(viewer->terrainViewer, position, viewer->terrainRange);

    // Means that the viewer's chunk changed, not merely its position. In plain file mode each
    // accepted move sets it.
    bool moved = false;
    if (!plainFileMode) {
        const std::optional<int32_t> x = ChunkOf(position.x, chunkSize), z = ChunkOf(position.z, chunkSize);
        if (!x || !z) {
            // A viewer nowhere loads and keeps nothing.
            moved = viewer->hasChunk;
            viewer->hasChunk = false;
            viewer->chunkX = viewer->chunkZ = kNoViewerChunk;
            viewer->loadBox = math3d::BoundingBox();
        } else if (!viewer->hasChunk || *x != viewer->chunkX || *z != viewer->chunkZ) {
            viewer->hasChunk = true;
            viewer->chunkX = *x;
            viewer->chunkZ = *z;
            moved = true;
            // With a view range of 250 and chunks of 100, cells is 3 - 1 + 0.5 = 2.5 and half is
            // 2.5 * 100 * 0.9 = 225. Around chunk 0 that meets chunk 2, from 150 to 250, but not
            // chunk 3, which begins at 250. A range of 0 still gives half a cell, so the viewer's
            // own chunk is kept.
            const float cells = std::max(std::ceil(viewer->viewRange / chunkSize), 1.0f) - 1.0f + 0.5f;
            const float half = cells * chunkSize * kLoadBoxShrink;
            // The box is centred on the chunk, not on the viewer, so it holds still while the
            // viewer walks inside the chunk. Its height is unbounded, so y plays no part.
            viewer->loadBox =
                math3d::BoundingBox::FromCenter({*x * chunkSize, 0.0f, *z * chunkSize}, {half, kUnbounded, half});
        }
    } else {
        // There is no grid here, so the box follows the viewer itself and height counts too.
        const float r = viewer->viewRange;
        viewer->loadBox = math3d::BoundingBox::FromCenter(position, {r, r, r});
        moved = true;
    }

    // A level of detail that is switched off is treated as none, so the code below needs to test
    // only the pointer.
    IOpenWorldLod* lod = scene.GetOpenWorldLod();
    if (lod != nullptr && !lod->IsOn())
        lod = nullptr;
    bool changed = false;
    // Found once: the area sets below start from it too.
    std::string area;
    if (scene.HasIrregularChunks()) {
        area = scene.GetConvexAreaName(position);
        scene.SetCurrentConvexArea(area.c_str());
        // The game's area callback may have added or removed viewers, moving the records.
        viewer = FindViewer(id);
        if (viewer == nullptr)
            return;
        const uint32_t hash = common::HashString(area.c_str());
        changed = lod != nullptr && lod->TakeChange();
        if (hash != viewer->areaHash) {
            viewer->areaHash = hash;
            changed = true;
            // Mode 0 is outside any area, 1 inside an area of a kind and 2 inside any other area.
            // It belongs to the manager, not to the viewer, so the last area change decides it for
            // all viewers in Stays.
            mode = area.empty() ? 0 : IsAreaOfKind(area) ? 1 : 2;
        }
    }
    if (!moved && !changed)
        return;

    // Names of over-large scenes in range. The distance is taken from the scene's own viewer
    // position, not from the viewer being moved, and compared squared: an offset of (30, 0, 40)
    // gives 2500 and is in reach of a range of 50.
    ConvexAreas::Names points;
    for (const OverLargeEntry& entry : scene.GetOverLargeEntries()) {
        const Vector3& viewerAt = scene.GetViewerPosition();
        const Vector3 d(entry.position[0] - viewerAt.x, entry.position[1] - viewerAt.y, entry.position[2] - viewerAt.z);
        if (d.x * d.x + d.y * d.y + d.z * d.z <= entry.rangeSquared)
            points.insert(entry.sceneName);
    }
    ConvexAreas::Names areas;
    if (scene.HasIrregularChunks()) {
        ConvexAreas& convex = scene.GetConvexAreas();
        if (lod == nullptr && mode == 0) {
            convex.CollectNear(position, viewer->viewRange, areas);
        } else if (lod == nullptr) {
            convex.CollectNeighbours(area, position, viewer->viewRange, areas);
        } else {
            // The far areas are the level of detail's to show; it may keep the near ones from loading.
            ConvexAreas::Names far;
            if (mode == 0)
                convex.CollectByRing(position, viewer->viewRange, lod->GetAreaRadius(), areas, far);
            else
                convex.CollectNeighboursSplit(area, position, lod->GetAreaRadius(), areas, far);
            // Clearing the set both stops new area loads and makes Stays drop the area scenes
            // already loaded.
            if (!lod->TakeAreaSets(position, areas, far))
                areas.clear();
        }
    }

    // Unloading comes before loading, so what is dropped here is marked as not loaded by the time
    // new requests are made.
    for (auto it = loaded.begin(); it != loaded.end();) {
        SceneNode* node = it->second;
        const math3d::BoundingBox box = node->GetBoundingBox(kWorldSpace);
        if (Stays(node->GetLoadState(), node->GetName(), node->GetChunkX(), node->GetChunkZ(), box, moved, areas,
                  points)) {
            ++it;
            continue;
        }
        it = loaded.erase(it);
        // The load id is read before UnloadNode, after which the node must not be used.
        ForgetFileLoad(node->GetLoadId());
        UnloadNode(node);
    }
    // Pending tasks are cancelled but left in the list; a cancelled SceneLoadingTask releases its
    // node in OnLoaded instead of attaching it.
    for (SceneAsyncTask* task : pending) {
        const auto* loading = dynamic_cast<SceneLoadingTask*>(task);
        if (loading != nullptr && !Stays(loading->GetLoadState(), loading->GetLoadName(), loading->GetChunkX(),
                                         loading->GetChunkZ(), loading->worldBox, moved, areas, points)) {
            task->Cancel();
            ForgetFileLoad(task->id);
        }
    }

    if (moved) {
        // A viewer without a chunk has no chunks around it.
        const bool placed = plainFileMode || viewer->hasChunk;
        // LoadChunksAround takes a radius of 1 or less to mean the view range. Hence 0 is passed
        // outside mode 2, and in mode 2 a range of 1 or less must not be passed on.
        if (placed && mode != 2)
            LoadChunksAround(*viewer, 0.0f);
        else if (placed && scene.GetChunkRangeInConvex() > 1.0f)
            LoadChunksAround(*viewer, scene.GetChunkRangeInConvex());
        if (scene.GetVisibilityData() != nullptr)
            LoadVisConfig();
    }
    for (const std::string& name : areas)
        CreateAreaTask(name, false);
    for (const std::string& name : points)
        CreateAreaTask(name, true);
}

// Clears the record's mark so that LoadChunksAround can request the file again. Without it a file
// once streamed out or cancelled would be skipped from then on.
void SceneLoadMgr::ForgetFileLoad(int32_t id) {
    if (!plainFileMode || id < 0)
        return;
    for (SceneFileRecord& record : files) {
        if (record.id == id)
            record.loaded = false;
    }
}

void SceneLoadMgr::LoadChunksAround(const Viewer& viewer, float radius) {
    if (plainFileMode) {
        for (SceneFileRecord& record : files) {
            if (record.loaded || !LoadBoxesMeet(record.worldBox, viewer.loadBox))
                continue;
            // Set at the request, not when loading ends, so later steps do not queue the same file
            // twice.
            record.loaded = true;
            // A file streamed out comes back: its cached node is attached again, else it loads anew.
            if (IsNodeLoaded(record.name))
                continue;
            auto* task =
                new SceneLoadingTask(record.path, record.name, record.matrix, SceneLoadingTask::kNoChunk,
                                     SceneLoadingTask::kNoChunk, record.localBox, SceneLoadingTask::kByDistance);
            // The task carries the record's id, and OnLoaded hands it on to the node, so
            // ForgetFileLoad finds the record from either.
            task->id = record.id;
            SubmitTask(task);
        }
        return;
    }
    const float reach = radius > 1.0f ? radius : viewer.viewRange;
    const int32_t cx = viewer.chunkX, cz = viewer.chunkZ;
    // No ring beyond the grid's far edge holds a chunk: a script's huge range costs no more than the grid.
    const double farthest = std::max(std::abs(cx), std::abs(cz)) + kGridHalf + 1;
    const double rings = std::ceil(static_cast<double>(reach) / chunkSize);
    // A reach of 250 with chunks of 100 gives 3, so rings 1 and 2 are walked. The smaller value is
    // taken before the cast, so a huge reach cannot overflow it; zero or NaN leaves only the
    // centre chunk.
    const int32_t n = rings > 0.0 ? static_cast<int32_t>(std::min(rings, farthest)) : 0;
    CreateChunkTask(cx, cz, 3);
    // Only the rings and the stretches of them that meet the grid are walked: a viewer far outside it costs
    // no more than one inside.
    constexpr int32_t lo = -kGridHalf, hi = kGridHalf - 1;
    // How many cells c lies outside the grid, 0 inside. Rings smaller than the larger gap cannot
    // touch the grid, so the walk starts there.
    const auto gap = [](int32_t c) { return std::max({0, lo - c, c - hi}); };
    // Each ring is two full rows, then two columns without their corners, so no chunk is requested
    // twice. Ring 1 gives 6 row chunks and 2 column chunks, 8 in all. Only the running coordinate
    // is clipped to the grid; the fixed one goes to CreateChunkTask as it is.
    for (int32_t k = std::max({1, gap(cx), gap(cz)}); k < n; ++k) {
        for (int32_t x = std::max(cx, lo); x <= std::min(cx + k, hi); ++x) {
            CreateChunkTask(x, cz + k, 2);
            CreateChunkTask(x, cz - k, 2);
        }
        for (int32_t x = std::max(cx - k, lo); x <= std::min(cx - 1, hi); ++x) {
            CreateChunkTask(x, cz + k, 2);
            CreateChunkTask(x, cz - k, 2);
        }
        for (int32_t z = std::max(cz, lo); z <= std::min(cz + k - 1, hi); ++z) {
            CreateChunkTask(cx + k, z, 2);
            CreateChunkTask(cx - k, z, 2);
        }
        for (int32_t z = std::max(cz - k + 1, lo); z <= std::min(cz - 1, hi); ++z) {
            CreateChunkTask(cx + k, z, 2);
            CreateChunkTask(cx - k, z, 2);
        }
    }
}

}  // namespace zubo::world
