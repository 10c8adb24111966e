/*
 * Keeps quad-tree patches and distant hull objects loaded around the viewer and picks what to
 * draw. LoadConfig sets up the grid; Update then takes in ended loads, lists the cells around the
 * viewer, starts loads for new cells, drops those that left and rebuilds the render lists that
 * Render draws. SetVisibleHulls drives the objects by name through similar pending and loaded
 * maps. Both render lists hold raw pointers into the loaded maps, so code that erases a node must
 * also clean or rebuild the list before Render. A task whose progress is 0 has ended.
 */
#include "engine/world/objects/open_world_lod_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/math3d/frustum.h"
#include "engine/open_world/convex_hull_node.h"
#include "engine/open_world/convex_hull_task.h"
#include "engine/open_world/open_world_lod_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// The neighbours of a cell in the order they are shown: the row above, the cell's own row, the row below.
constexpr int32_t kNeighbours[9][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};

game::IAsyncLoader* Loader() { return GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader); }

// A cell coordinate; none for a value beyond the integers (a far position, a zero chunk size).
std::optional<int32_t> ToCell(double value) {
    // The range test is negated so that NaN, which fails both comparisons, is refused as well.
    // Casting NaN or an out-of-range double to int32_t would be undefined behaviour.
    if (!(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Rounds towards minus infinity, where plain division rounds towards zero. With 4 chunks to a
// patch, chunk -1 gives 0 - 1 = -1 and falls in patch -1, while -8 divides evenly and stays -2.
int64_t FloorDiv(int64_t value, int64_t by) { return value / by - (value % by != 0 && (value < 0) != (by < 0)); }

// With four quarters, 0 covered gives kWhole, 1 to 3 give kUncovered and 4 give kNothing.
CoverState StateOf(size_t covered, size_t all) {
    if (covered == 0)
        return CoverState::kWhole;
    return covered == all ? CoverState::kNothing : CoverState::kUncovered;
}

// Without a renderer the data stays unprepared, and the Show methods try again on the next Update.
void Prepare(render::IRenderData* data) {
    if (render::IRenderer* renderer = OpenWorldRenderer())
        renderer->PrepareRenderData(data);
}

// Withdrawn tasks of one kind: gone once their load has ended, their node taken out here.
template <typename Task>
void FinishTasks(std::vector<std::shared_ptr<Task>>& tasks, bool wait) {
    game::IAsyncLoader* loader = Loader();
    for (auto it = tasks.begin(); it != tasks.end();) {
        Task& task = **it;
        if (wait && loader != nullptr && task.GetProgress() != 0)
            loader->WaitResTask(&task);
        // A polling pass leaves a running task for a later call. A waiting pass empties the whole
        // list, even when there is no loader to wait on.
        if (task.GetProgress() != 0 && !wait) {
            ++it;
            continue;
        }
        // The result is discarded on purpose: taking it here lets the node die on this thread.
        task.TakeResult();
        it = tasks.erase(it);
    }
}

// Takes the task out of the loader's queue; false when it runs and must be waited for.
template <typename Task>
bool TakeBack(Task& task) {
    game::IAsyncLoader* loader = Loader();
    // A task that was still queued has not run, so there is no result to take from it.
    if (loader == nullptr || loader->RemoveTask(&task))
        return true;
    // Not queued: it ran, runs, or a stopped loader dropped it unrun.
    if (task.GetProgress() == 0 || !loader->IsRunning()) {
        task.TakeResult();
        return true;
    }
    return false;
}

}  // namespace

// The scene is kept by reference, here and inside patchScene, so it must outlive the system.
OpenWorldLodSystem::OpenWorldLodSystem(IOpenWorldScene& scene)
    : SimpleMgr(kTypeName), scene(scene), patchScene(scene) {}

// Waits for no running load. Release does that first, and the private declaration keeps other code
// from deleting the system directly.
OpenWorldLodSystem::~OpenWorldLodSystem() = default;

// The order matters: Clear moves running tasks to the withdrawn lists, the waiting pass empties
// those lists, and then the object can go.
void OpenWorldLodSystem::Release() {
    Clear();
    FinishWithdrawn(true);
    delete this;
}

// Resets the state first and reads the element afterwards, so a second call starts from an empty
// system. The grid fields are written after the checks have passed.
void OpenWorldLodSystem::LoadConfig(utils::IXmlDoc& openWorld) {
    // What an earlier configuration loaded has no place in the new quad tree.
    Clear();
    // Clear lets go of the patches but not of the loaded hulls, so both hull maps are emptied
    // here, together with the render list that points into them.
    for (Hulls* loaded : {&loadedDetail, &loadedLod})
        loaded->clear();
    objectRenderList.clear();
    visible.clear();
    visibleIds.clear();
    regionName.clear();
    renderData.reset();
    // Off until the checks below have passed, so that each early return leaves Update and Render
    // idle.
    enabled = false;
    lowestLevel = 0;
    highestLevel = 1;
    std::string path;
    openWorld.GetAttrString(nullptr, "FilePath", &path, "");
    if (path.empty() || !GetWorldSwitches().openWorldLod)
        return;
    if (path.size() > kMaxFilePath) {
        common::LogError("OpenWorld FilePath of %zu characters is refused, at most %zu!", path.size(), kMaxFilePath);
        return;
    }
    uint32_t levels = 0, maxChunks = 0, range = 3;
    int32_t patch = 0;
    float size = 0.0f, hullRange = 1000.0f;
    bool detail = false;
    openWorld.GetAttrUInt(nullptr, "LodNum", &levels, 0);
    openWorld.GetAttrInt(nullptr, "PatchChunkNum", &patch, 0);
    openWorld.GetAttrFloat(nullptr, "ChunkSize", &size, 0.0f);
    openWorld.GetAttrUInt(nullptr, "MaxChunkNumOneSide", &maxChunks, 0);
    openWorld.GetAttrUInt(nullptr, "VisibleChunkRange", &range, 3);
    openWorld.GetAttrFloat(nullptr, "ConvexHullRange", &hullRange, 1000.0f);
    openWorld.GetAttrBool(nullptr, "UseDetailConvexHull", &detail, false);
    // Must come before the loop below: a patch of 0 chunks stays 0 however far it is shifted, and
    // the loop would not end.
    if (patch < 1 || patch > kMaxPatchChunks) {
        common::LogError("OpenWorld PatchChunkNum %d is refused, it must be 1 to %d!", patch, kMaxPatchChunks);
        return;
    }
    // The first power of two whose patches span more chunks than the world has a side.
    uint32_t levelsBelow = 0;
    // With patches of 4 chunks and a world of 64, the spans 4, 8, 16, 32 and 64 are passed and 128
    // stops the loop at 5. The 64-bit shift keeps a large world size from overflowing the span.
    while ((uint64_t{static_cast<uint32_t>(patch)} << levelsBelow) <= maxChunks)
        ++levelsBelow;
    if (levelsBelow + 1 > kMaxDepth) {
        common::LogError("OpenWorld MaxChunkNumOneSide %u is refused, it needs more than %u patches a side!", maxChunks,
                         1u << (kMaxDepth - 1));
        return;
    }
    enabled = true;
    renderData = std::make_shared<OWLodRenderData>();
    // A failure is logged but does not switch the system off: ranges, loads and area sets go on
    // working.
    if (!renderData->Initialize())
        common::LogError("OpenWorld: the open-world mesh effects cannot be used, its patches draw nothing!");
    renderData->SetPath(path);
    renderData->SetVariantIndex(variantIndex);
    lodNum = levels;
    patchChunkNum = patch;
    chunkSize = size;
    visibleChunkRange = range;
    convexHullRange = hullRange;
    useDetailConvexHull = detail;
    if (useDetailConvexHull)
        renderData->LoadIdTables();
    // Counts the root as well: 5 levels below it make a depth of 6, with keys of depth 0 (the
    // root) to 5 (the finest).
    depth = levelsBelow + 1;
}

float OpenWorldLodSystem::GetVisibleRange() const {
    return enabled ? static_cast<float>(visibleChunkRange) * chunkSize : 0.0f;
}

// With 4 chunks to a patch, chunks of 64 units, 2 levels and a visible range of 3, this is 4 * 64
// * 2 + 3 * 64 = 704. Unlike GetVisibleRange, it does not depend on the system being on.
float OpenWorldLodSystem::GetLodDistance() const {
    return static_cast<float>(static_cast<uint32_t>(patchChunkNum)) * chunkSize * static_cast<float>(lodNum) +
           static_cast<float>(visibleChunkRange) * chunkSize;
}

// The world is centred on the origin, so half its side is added before dividing by the side of a
// cell. With a depth of 3, 4 chunks to a patch and chunks of 64, a cell of depth 2 is 256 wide and
// half the world is 512, so x = 0 falls in column 2. At depth 0 the cell is 1024 wide and the same
// x gives column 0. World z becomes the key's y.
std::optional<LodNodeKey> OpenWorldLodSystem::CellOf(const Vector3& position, uint32_t cellDepth) const {
    if (depth == 0 || cellDepth >= depth)
        return std::nullopt;
    const double side = std::ldexp(1.0, static_cast<int>(depth - 1 - cellDepth)) * chunkSize *
                        static_cast<double>(static_cast<uint32_t>(patchChunkNum));
    const double half = std::ldexp(1.0, static_cast<int>(cellDepth)) * 0.5 * side;
    const std::optional<int32_t> x = ToCell(std::floor((position.x + half) / side));
    const std::optional<int32_t> y = ToCell(std::floor((position.z + half) / side));
    if (!x || !y)
        return std::nullopt;
    return LodNodeKey{*x, *y, static_cast<int32_t>(cellDepth)};
}

bool OpenWorldLodSystem::IsValidKey(const LodNodeKey& key) const {
    // Up to depth 30 the bound 2^depth still fits the key's int32_t coordinates.
    if (key.depth < 0 || key.depth > 30)
        return false;
    // The upper bound is inclusive: 2^depth is a valid column and row.
    const int64_t side = int64_t{1} << key.depth;
    // The inclusive bound takes in a position exactly on the far edge, for which CellOf gives
    // 2^depth.
    return key.x >= 0 && key.x <= side && key.y >= 0 && key.y <= side;
}

// Collects up to nine cells per used level, then works out which quarters of the coarser cells
// finer patches already cover. Covers of the deepest cells are left to MarkNearTerrainChunks.
void OpenWorldLodSystem::ComputeVisibleNodes(const Vector3& position) {
    visible.clear();
    if (depth == 0)
        return;
    std::vector<LodNodeKey> collected;
    // Only the levels within the used range, and none coarser than the root.
    const uint32_t last = std::min({highestLevel, lodNum == 0 ? 0 : lodNum - 1, depth - 1});
    // Level 0 is the finest and maps to key depth depth - 1. Going from fine to coarse puts
    // children ahead of their parents in the list, which the cover test below and the early break
    // in MarkNearTerrainChunks rely on.
    for (uint32_t level = lowestLevel; lodNum != 0 && level <= last; ++level) {
        const std::optional<LodNodeKey> cell = CellOf(position, depth - 1 - level);
        if (!cell)
            continue;
        // Checked before they are keys: a cell at the integers' edge has no neighbour beyond them.
        const int64_t side = int64_t{1} << cell->depth;
        for (const auto& [dx, dy] : kNeighbours) {
            const int64_t x = int64_t{cell->x} + dx, y = int64_t{cell->y} + dy;
            if (x >= 0 && x <= side && y >= 0 && y <= side)
                collected.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), cell->depth});
        }
    }
    const int32_t deepest = static_cast<int32_t>(depth) - 1;
    for (const LodNodeKey& key : collected) {
        VisibleLodNode entry;
        entry.key = key;
        if (key.depth < deepest) {
            size_t drawn = 0;
            for (uint32_t i = 0; i < 4; ++i) {
                // Bit 0 of i picks the column and bit 1 the row: cell (3, 2) has the children (6,
                // 4), (7, 4), (6, 5) and (7, 5) for i = 0 to 3, and the same i is the mask bit.
                const LodNodeKey child{2 * key.x + static_cast<int32_t>(i & 1),
                                       2 * key.y + static_cast<int32_t>(i >> 1), key.depth + 1};
                if (!IsValidKey(child) || std::none_of(visible.begin(), visible.end(),
                                                       [&](const VisibleLodNode& seen) { return seen.key == child; }))
                    continue;
                const auto found = loadedPatches.find(child);
                // A child hides its quarter of the parent once it is loaded and prepared, not
                // merely requested. Until then the parent keeps drawing there, so no hole opens
                // while the child loads.
                if (found == loadedPatches.end() || found->second == nullptr || !found->second->IsPrepared())
                    continue;
                entry.mask.set(i);
                ++drawn;
            }
            entry.state = StateOf(drawn, 4);
        }
        visible.push_back(entry);
    }
}

// Gives the deepest patches their cover from the terrain chunks the scene has loaded. Needs the
// list ComputeVisibleNodes has just built, and leaves its covers alone when the scene reports no
// cells.
void OpenWorldLodSystem::MarkNearTerrainChunks(const Vector3& position) {
    if (depth == 0)
        return;
    scene.SetViewerRange(GetVisibleRange());
    std::vector<std::pair<int32_t, int32_t>> cells;
    // The 64-bit step turns a range of 0 into -1 instead of wrapping round, and a huge range is
    // cut to what int32_t holds.
    const int32_t radius =
        static_cast<int32_t>(std::min<int64_t>(int64_t{visibleChunkRange} - 1, std::numeric_limits<int32_t>::max()));
    if (!scene.CollectLoadedCells(position, radius, cells))
        return;
    const double half = static_cast<double>(patchChunkNum) * std::ldexp(1.0, static_cast<int>(depth - 1)) * 0.5 *
                        static_cast<double>(chunkSize);
    // Adding 0.5 before the floor rounds to the nearest chunk line: with chunks of 64, an offset
    // of 100 gives 2 and one of 90 gives 1. The collected cells are offsets from this point.
    const std::optional<int32_t> tx = ToCell(std::floor((position.x + half) / chunkSize + 0.5));
    const std::optional<int32_t> ty = ToCell(std::floor((position.z + half) / chunkSize + 0.5));
    if (!tx || !ty)
        return;
    const int64_t p = patchChunkNum;
    std::map<std::pair<int64_t, int64_t>, CoverMask> covered;
    for (const auto& [i, j] : cells) {
        const int64_t x = int64_t{*tx} + i, y = int64_t{*ty} + j;
        const int64_t px = FloorDiv(x, p), py = FloorDiv(y, p);
        // The bit is the chunk's row in its patch times p plus its column. With p = 4, chunk (9,
        // -1) lies in patch (2, -1) at row 3, column 1, which is bit 13. FloorDiv keeps row and
        // column within 0 to p - 1 for negative chunks too.
        covered[{px, py}].set(static_cast<size_t>((y - p * py) * p + (x - p * px)));
    }
    const int32_t deepest = static_cast<int32_t>(depth) - 1;
    for (VisibleLodNode& entry : visible) {
        // The deepest cells come first, so the first coarser one ends the work.
        if (entry.key.depth != deepest)
            break;
        const auto found = covered.find({entry.key.x, entry.key.y});
        entry.mask = found != covered.end() ? found->second : CoverMask();
        entry.state = StateOf(entry.mask.count(), static_cast<size_t>(p * p));
    }
}

// One step of the streaming, and the order counts: ended loads are taken in before covers are
// worked out, and the render lists are rebuilt last, after nodes have been dropped.
void OpenWorldLodSystem::Update() {
    if (!enabled || renderData == nullptr)
        return;
    FinishWithdrawn(false);
    FinishLoads();
    const math3d::Frustum* frustum = scene.GetCameraFrustum();
    if (frustum == nullptr)
        return;
    const Vector3 viewer = scene.GetViewerPosition();
    moved = false;
    const Vector3 step = viewer - lastPosition;
    // Compares squared lengths, and strictly: a step of (12, 0, 16) gives exactly 400 and does not
    // count. The last position is kept until the threshold is passed, so slow movement adds up
    // over several updates.
    if (step.x * step.x + step.y * step.y + step.z * step.z > kMoveThreshold) {
        lastPosition = viewer;
        moved = true;
    }
    // The old list is kept to find the cells that left; ComputeVisibleNodes clears the moved-from
    // vector before filling it.
    const std::vector<VisibleLodNode> previous = std::move(visible);
    ComputeVisibleNodes(viewer);
    MarkNearTerrainChunks(viewer);
    const auto listed = [this](const LodNodeKey& key) {
        return std::any_of(visible.begin(), visible.end(),
                           [&](const VisibleLodNode& entry) { return entry.key == key; });
    };
    for (const VisibleLodNode& entry : visible) {
        const auto loaded = loadedPatches.find(entry.key);
        // A key with a null node is a load that gave nothing. Its entry stays while the cell is
        // listed, so the load is not started again on each update.
        if (loaded != loadedPatches.end()) {
            if (loaded->second != nullptr)
                loaded->second->SetCover(entry.mask, entry.state);
            continue;
        }
        if (pendingPatches.count(entry.key) != 0)
            continue;
        std::shared_ptr<OpenWorldLodTask> task = OpenWorldLodTask::Create(entry.key, renderData);
        pendingPatches.emplace(entry.key, task);
        task->Start();
    }
    for (const VisibleLodNode& entry : previous) {
        if (listed(entry.key))
            continue;
        // This may destroy a node that patchRenderList still points to; ShowPatches clears that
        // list below before anything draws.
        loadedPatches.erase(entry.key);
        const auto pending = pendingPatches.find(entry.key);
        if (pending != pendingPatches.end()) {
            Withdraw(pending->second);
            pendingPatches.erase(pending);
        }
    }
    ShowPatches(*frustum);
    ShowObjects(*frustum, viewer);
}

// Moves the results of ended tasks into the loaded maps, null ones included, so that the same key
// or name is not requested again.
void OpenWorldLodSystem::FinishLoads() {
    for (auto it = pendingPatches.begin(); it != pendingPatches.end();) {
        if (it->second->GetProgress() != 0) {
            ++it;
            continue;
        }
        std::shared_ptr<QuadTreeLodNode> node = it->second->TakeResult();
        // Patches look up their scene indices here, on the main thread, and not in the load
        // itself.
        if (node != nullptr)
            node->BindSceneIds(patchScene);
        loadedPatches[it->first] = std::move(node);
        it = pendingPatches.erase(it);
    }
    for (auto [pending, loaded] : {std::pair{&pendingDetail, &loadedDetail}, std::pair{&pendingLod, &loadedLod}}) {
        for (auto it = pending->begin(); it != pending->end();) {
            if (it->second->GetProgress() != 0) {
                ++it;
                continue;
            }
            (*loaded)[it->first] = it->second->TakeResult();
            it = pending->erase(it);
        }
    }
}

void OpenWorldLodSystem::ShowPatches(const math3d::Frustum& frustum) {
    patchRenderList.clear();
    for (const auto& [key, node] : loadedPatches) {
        if (node == nullptr)
            continue;
        // A new patch is prepared in one pass and listed in a later one. The update that first
        // finds it prepared also masks its quarter of the parent, so the two change over together.
        if (!node->IsPrepared()) {
            Prepare(node.get());
            continue;
        }
        const math3d::BoundingBox& box = node->GetBounds();
        // A patch without parts has no box and nothing to draw.
        if (box.valid == 0 || frustum.CullsBox(box.min + box.halfExtents, box.halfExtents, true))
            continue;
        // Culls the parts inside the patch after its whole box has passed the frustum test.
        node->Cull(patchScene, frustum);
        patchRenderList.push_back(node.get());
    }
}

// Works out the visible ids first, since both kinds of hull are culled with them, then picks for
// each name the detail version or the distant one.
void OpenWorldLodSystem::ShowObjects(const math3d::Frustum& frustum, const Vector3& viewer) {
    objectRenderList.clear();
    visibleIds.clear();
    if (useDetailConvexHull) {
        const auto region = loadedDetail.find(regionName);
        if (!regionName.empty() && region != loadedDetail.end() && region->second != nullptr)
            region->second->QueryVisibleSet(viewer, visibleIds);
        // When the remembered region gives no ids, the region the viewer stands in is asked, and
        // remembered if its detail hull is loaded, so that the next update starts there.
        if (visibleIds.empty()) {
            const std::string standing = scene.GetRegionName(viewer);
            const auto found = loadedDetail.find(standing);
            if (found != loadedDetail.end() && found->second != nullptr) {
                found->second->QueryVisibleSet(viewer, visibleIds);
                regionName = standing;
            }
        }
    }
    for (const auto& [name, node] : loadedLod) {
        if (node == nullptr)
            continue;
        if (!node->IsPrepared()) {
            Prepare(node.get());
            continue;
        }
        const math3d::BoundingBox& bounds = node->GetBounds();
        if (frustum.CullsBox(bounds.GetCenter(), bounds.halfExtents, true))
            continue;
        const auto found = loadedDetail.find(name);
        ConvexHullNode* detail = found != loadedDetail.end() ? found->second.get() : nullptr;
        // The detail version takes the distant one's place once prepared. Until then the distant
        // one is drawn and the detail one is prepared, which happens while the object is inside
        // the frustum.
        if (detail != nullptr && detail->IsPrepared()) {
            detail->Cull(frustum, visibleIds);
            objectRenderList.push_back(detail);
            continue;
        }
        // Without detail versions a near area loaded as scene content stands for its object.
        if (!useDetailConvexHull && scene.IsAreaLoaded(name))
            continue;
        node->Cull(frustum, visibleIds);
        objectRenderList.push_back(node.get());
        if (detail != nullptr)
            Prepare(detail);
    }
}

void OpenWorldLodSystem::Render(render::ISceneContext& sink) {
    if (!enabled)
        return;
    for (QuadTreeLodNode* node : patchRenderList)
        node->Draw(sink, sortWord1, sortWord2);
    for (ConvexHullNode* node : objectRenderList)
        node->Draw(sink, sortWord1, sortWord2);
}

void OpenWorldLodSystem::SetSortWords(uint32_t first, uint32_t second) {
    sortWord1 = first;
    sortWord2 = second;
}

// Near names become the detail set and far names the distant set. The result is false when detail
// hulls stand in for the near areas, and true when the system is off.
bool OpenWorldLodSystem::TakeAreaSets(const Vector3& position, const Names& near, const Names& far) {
    if (!enabled)
        return true;
    SetVisibleHulls(scene.GetRegionName(position), near, far);
    return !useDetailConvexHull;
}

// Reading clears the flag, so one move is reported once; the next Update that has a frustum sets
// it anew.
bool OpenWorldLodSystem::TakeChange() { return std::exchange(moved, false); }

// Brings the hull maps in line with the two sets: requests what is missing, forgets loaded hulls
// that are no longer named and cancels their pending loads.
void OpenWorldLodSystem::SetVisibleHulls(const std::string& region, const Names& detailNames, const Names& lodNames) {
    if (!enabled || renderData == nullptr)
        return;
    regionName = region;
    for (const std::string& name : lodNames)
        RequestLodHull(name);
    for (const std::string& name : detailNames) {
        // A near object needs its distant version too: ShowObjects walks the distant map and finds
        // the detail version through it.
        RequestLodHull(name);
        if (useDetailConvexHull)
            RequestDetailHull(name);
    }
    for (auto it = loadedDetail.begin(); it != loadedDetail.end();) {
        // Taken before Forget, which erases the entry and makes its iterator invalid.
        const auto next = std::next(it);
        if (detailNames.count(it->first) == 0)
            Forget(loadedDetail, it);
        it = next;
    }
    for (auto it = loadedLod.begin(); it != loadedLod.end();) {
        const auto next = std::next(it);
        if (detailNames.count(it->first) == 0 && lodNames.count(it->first) == 0)
            Forget(loadedLod, it);
        it = next;
    }
    // A load no set names any more would show it once it ends.
    std::vector<std::string> unwanted;
    // Names are gathered first because cancelling erases from the map being walked.
    for (const auto& [name, task] : pendingDetail) {
        if (detailNames.count(name) == 0)
            unwanted.push_back(name);
    }
    for (const std::string& name : unwanted)
        CancelDetailHull(name);
    unwanted.clear();
    for (const auto& [name, task] : pendingLod) {
        if (detailNames.count(name) == 0 && lodNames.count(name) == 0)
            unwanted.push_back(name);
    }
    for (const std::string& name : unwanted)
        CancelLodHull(name);
}

void OpenWorldLodSystem::Forget(Hulls& loaded, Hulls::iterator found) {
    ConvexHullNode* node = found->second.get();
    // The raw pointer must leave the render list before the erase, which may destroy the node.
    objectRenderList.erase(std::remove(objectRenderList.begin(), objectRenderList.end(), node), objectRenderList.end());
    loaded.erase(found);
}

// Does nothing for a name that is already loaded or pending, so callers may repeat it freely. A
// name whose load gave no node counts as loaded until it is forgotten.
void OpenWorldLodSystem::Request(const std::string& name, bool detail) {
    if (!enabled || renderData == nullptr)
        return;
    Hulls& loaded = detail ? loadedDetail : loadedLod;
    HullTasks& pending = detail ? pendingDetail : pendingLod;
    if (loaded.count(name) != 0 || pending.count(name) != 0)
        return;
    std::shared_ptr<ConvexHullTaskImp> task = ConvexHullTaskImp::Create(name, renderData, detail);
    pending.emplace(name, task);
    task->Start();
}

void OpenWorldLodSystem::Cancel(const std::string& name, bool detail) {
    if (!enabled)
        return;
    HullTasks& pending = detail ? pendingDetail : pendingLod;
    const auto found = pending.find(name);
    if (found == pending.end())
        return;
    // Withdraw comes before the erase: it takes the task by reference to the map's own entry.
    Withdraw(found->second);
    pending.erase(found);
}

void OpenWorldLodSystem::Withdraw(const std::shared_ptr<OpenWorldLodTask>& task) {
    // A task that is still running moves to the withdrawn list, which keeps it alive after the
    // caller erases it from its pending map.
    if (!TakeBack(*task))
        withdrawnPatches.push_back(task);
}

void OpenWorldLodSystem::Withdraw(const std::shared_ptr<ConvexHullTaskImp>& task) {
    if (!TakeBack(*task))
        withdrawnHulls.push_back(task);
}

void OpenWorldLodSystem::FinishWithdrawn(bool wait) {
    FinishTasks(withdrawnPatches, wait);
    FinishTasks(withdrawnHulls, wait);
}

// Leaves the loaded hulls and the visible list as they are. Running loads are not waited for here;
// FinishWithdrawn picks them up later.
void OpenWorldLodSystem::Clear() {
    for (const auto& [key, task] : pendingPatches)
        Withdraw(task);
    pendingPatches.clear();
    for (HullTasks* pending : {&pendingDetail, &pendingLod}) {
        for (const auto& [name, task] : *pending)
            Withdraw(task);
        pending->clear();
    }
    loadedPatches.clear();
    patchRenderList.clear();
}

}  // namespace zubo::world
