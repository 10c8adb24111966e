// The load manager's tasks, nodes, presence grid, progress and chunk visibility.
#include "engine/world/scene/scene_load_mgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/game/i_async_loader.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/scene/detour_building_task.h"
#include "engine/world/scene/i_detour.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_async_task.h"
#include "engine/world/scene/scene_loading_task.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/space/visibility_data.h"
#include "engine/world/scene/visibility_data_loading_task.h"
#include "engine/world/space/world_services.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

// Turns requests for chunks, areas, visibility groups and navigation builds into loader tasks, and
// keeps track of the scene nodes by name. A chunk request must pass the presence grid and the name
// lookup; an area request needs the name lookup alone. Tasks go through SubmitTask into one
// pending list, and Update takes finished ones off its front and runs their OnLoaded or
// ReportFailure. Attached nodes are held in one map and a detached, recently unloaded node in
// another, from which the name lookup can attach it again. The submitted and completed counters
// feed the progress figure and tell the scene when loading is over.
constexpr float kUnboundedHeight = 1.7e38f;

// The range is half open: -160 to 159 on both axes. Callers that index the grid rely on it, since
// it makes row and column 0 to 319 and so never negative.
bool InGrid(int32_t x, int32_t z) {
    return x >= -SceneLoadMgr::kGridHalf && x < SceneLoadMgr::kGridHalf && z >= -SceneLoadMgr::kGridHalf &&
           z < SceneLoadMgr::kGridHalf;
}

}  // namespace

// The longest result, two eleven-character numbers with the underscore, is 23 characters and fits
// the buffer. Chunk x -3, z 12 becomes "-3_12".
std::string SceneLoadMgr::ChunkName(int32_t x, int32_t z) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d_%d", x, z);
    return text;
}

SceneLoadMgr::SceneLoadMgr(Scene& scene, float chunkSize) : scene(scene), chunkSize(chunkSize) {
    // Viewer 0, which cannot be removed; new viewers copy its view range. It is the terrain's viewer 0 too.
    viewers.emplace_back();
    viewers.front().terrainViewer = 0;
}

// Tasks go before nodes, newest first. Each is cancelled, then either taken back from the loader
// or waited for, so that the loader no longer works on it when the manager gives up its reference.
SceneLoadMgr::~SceneLoadMgr() {
    game::IAsyncLoader* loader = GetWorldServices().asyncLoader;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        SceneAsyncTask* task = *it;
        task->Cancel();
        // A running task is waited for: it holds the task's own reader and node.
        if (loader != nullptr && !loader->RemoveTask(task))
            loader->WaitResTask(task);
        task->Release();
    }
    pending.clear();
    pendingGroups.clear();
    for (auto& [key, node] : loaded) {
        node->RemoveFromParent();
        node->Release();
    }
    loaded.clear();
    // Cached nodes were detached when they were unloaded, so only the reference is left to give
    // up.
    for (auto& [key, cached] : cache)
        cached.node->Release();
    cache.clear();
}

// Takes over the caller's reference to the task, which Update or the destructor releases. The
// order of calls is the order in which results are applied.
void SceneLoadMgr::SubmitTask(SceneAsyncTask* task) {
    if (const auto* group = dynamic_cast<const VisibilityDataLoadingTask*>(task))
        pendingGroups[{group->GetRow(), group->GetCol()}] = task;
    pending.push_back(task);
    ++submittedCount;
    task->Submit(GetWorldServices().asyncLoader);
}

bool SceneLoadMgr::IsChunkPresent(int32_t x, int32_t z) const {
    if (!InGrid(x, z))
        return false;
    const int32_t row = z + kGridHalf, column = x + kGridHalf;
    // A row is ten words of 32 columns. Chunk x 5, z -1 has row 159 and column 165, so it is bit 5
    // of word 159 * 10 + 5 = 1595.
    return (presence[static_cast<size_t>(row * kGridRowWords + column / 32)] >> (column % 32) & 1) != 0;
}

// Changes the one bit alone: a node already loaded for the chunk stays, and nothing is queued. An
// index off the grid is logged and ignored.
void SceneLoadMgr::SetChunkPresent(int32_t x, int32_t z, bool present) {
    if (!InGrid(x, z)) {
        common::LogError("Invalid scene node index: (%d, %d)", x, z);
        return;
    }
    const int32_t row = z + kGridHalf, column = x + kGridHalf;
    uint32_t& word = presence[static_cast<size_t>(row * kGridRowWords + column / 32)];
    const uint32_t bit = 1u << (column % 32);
    word = present ? word | bit : word & ~bit;
}

std::string SceneLoadMgr::WriteChunkRecord() const {
    std::string text;
    text.reserve(kChunkRecordDigits);
    // Eight digits and the terminating zero.
    char digits[9];
    // Words go out in index order, so the text starts with the row of z -160. If chunk (-160,
    // -160) alone is present, the first eight digits are "00000001" and the rest are zeros.
    for (uint32_t word : presence) {
        std::snprintf(digits, sizeof(digits), "%08X", word);
        text += digits;
    }
    return text;
}

bool SceneLoadMgr::ReadChunkRecord(const std::string& text) {
    // Never read past the text: a short or damaged record leaves the grid as it was.
    if (text.size() != kChunkRecordDigits)
        return false;
    // Parsed into a copy, so that a bad digit far into the text cannot leave the grid half
    // replaced.
    std::array<uint32_t, kGridWords> grid{};
    for (size_t i = 0; i < kChunkRecordDigits; ++i) {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        // Each digit pushes the earlier ones of its word up four bits. "0000001F" as the first
        // word gives 31, bits 0 to 4, which are the chunks x -160 to -156 at z -160.
        grid[i / 8] = grid[i / 8] << 4 | digit;
    }
    presence = grid;
    return true;
}

void SceneLoadMgr::GetChunkRecord(float& size, std::array<uint32_t, kGridWords>& grid) const {
    size = chunkSize;
    grid = presence;
}

// A rough figure from the container sizes, with a flat 48 bytes for a map entry. What the nodes
// and tasks themselves hold is not counted.
size_t SceneLoadMgr::GetMemoryEstimate() const {
    return sizeof(*this) + pending.size() * sizeof(void*) + (loaded.size() + cache.size()) * 48 +
           viewers.size() * sizeof(Viewer);
}

void SceneLoadMgr::CreateChunkTask(int32_t x, int32_t z, int32_t priority) {
    if (!IsChunkPresent(x, z))
        return;
    const std::string name = ChunkName(x, z);
    // More than a test: if the chunk's node is in the cache, this call attaches it again and no
    // task is needed.
    if (IsNodeLoaded(name))
        return;
    const std::string path = scene.GetContentPath() + "/" + name + ".scn";
    // When the scene requires chunk files, a chunk marked present without a file is passed over
    // quietly instead of becoming a failing task.
    if (scene.GetChunkFilesRequired() && OpenResFile(path.c_str()) == nullptr)
        return;
    Matrix placement;
    // A chunk is centred on a multiple of the chunk size, not cornered there. With size 640, chunk
    // (2, -1) sits at x 1280, z -640, and its box reaches 320 to each side.
    placement.SetTranslation({x * chunkSize, 0.0f, z * chunkSize});
    const float half = chunkSize * 0.5f;
    auto* task = new SceneLoadingTask(path, name, placement, x, z,
                                      math3d::BoundingBox::FromCenter({0, 0, 0}, {half, half, half}),
                                      SceneLoadingTask::kByDistance);
    // Set before the task is handed to the loader by SubmitTask.
    task->SetPriority(priority);
    SubmitTask(task);
}

// False for a name that is not among the scene's irregular chunks, as well as for one without the
// border flag.
bool SceneLoadMgr::IsAreaOfKind(const std::string& name) const {
    const auto& areas = scene.GetIrregularChunks();
    const auto found = areas.find(name);
    return found != areas.end() && found->second.border;
}

// Area files are placed by the identity matrix, with chunk index -1, -1 and an empty box, as they
// belong to no grid cell. The point area state wins over the border test, which is made for other
// areas only.
void SceneLoadMgr::CreateAreaTask(const std::string& name, bool pointArea) {
    if (IsNodeLoaded(name))
        return;
    const std::string path = scene.GetContentPath() + "\\" + name + ".scn";
    const int32_t state = pointArea            ? SceneLoadingTask::kPointArea
                          : IsAreaOfKind(name) ? SceneLoadingTask::kKindArea
                                               : SceneLoadingTask::kArea;
    auto* task = new SceneLoadingTask(path, name, Matrix::Identity(), -1, -1, math3d::BoundingBox(), state);
    SubmitTask(task);
}

SceneLoadMgr::NodeKey SceneLoadMgr::KeyOf(const std::string& name) { return {common::HashString(name.c_str()), name}; }

// Takes over the caller's reference on success. On false the node still belongs to the caller, who
// must release it, as IsNodeLoaded and GetOrCreateChunkNode do.
bool SceneLoadMgr::AddChunkNode(SceneNode* node) {
    // A second node of a loaded name is refused: taking its place would leave the first one untracked.
    NodeKey key = KeyOf(node->GetName());
    if (loaded.count(key) != 0 || !scene.GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false)) {
        common::LogError("failed to add scene node: %s!", node->GetName().c_str());
        return false;
    }
    loaded.emplace(std::move(key), node);
    if (scene.GetNavigationSwitch())
        RequestNavigationBuild(node->GetBoundingBox(kWorldSpace));
    scene.NotifyStreamedContent(true);
    return true;
}

// Moves the node's reference into the cache instead of releasing it. The entry in the loaded map
// is not touched here.
void SceneLoadMgr::UnloadNode(SceneNode* node) {
    // Evicting before inserting keeps the cache at one node. It also means the assignment below
    // cannot overwrite an entry of the same name whose node was never released.
    if (!cache.empty()) {
        auto oldest = std::min_element(cache.begin(), cache.end(),
                                       [](const auto& a, const auto& b) { return a.second.stamp < b.second.stamp; });
        oldest->second.node->Release();
        cache.erase(oldest);
    }
    node->RemoveFromParent();
    cache[KeyOf(node->GetName())] = {node, common::GetElapsedTimeMs()};
    scene.NotifyStreamedContent(false);
}

bool SceneLoadMgr::IsNodeLoaded(const std::string& name) {
    const NodeKey key = KeyOf(name);
    if (loaded.count(key) != 0)
        return true;
    const auto cached = cache.find(key);
    if (cached != cache.end()) {
        SceneNode* node = cached->second.node;
        // Dropped from the cache before attaching, so the node is not listed in both maps. If the
        // root refuses it, nothing else holds it and it is released here.
        cache.erase(cached);
        if (!AddChunkNode(node))
            node->Release();
        return true;
    }
    // Cancelled tasks do not count, so content that is wanted again can be queued while its old
    // task still waits in the list.
    return std::any_of(pending.begin(), pending.end(),
                       [&](const SceneAsyncTask* task) { return !task->IsCancelled() && task->GetLoadName() == name; });
}

// Unlike IsNodeLoaded this changes nothing: a cached node is returned as it is, detached from the
// scene.
SceneNode* SceneLoadMgr::FindNodeByName(const std::string& name) const {
    const NodeKey key = KeyOf(name);
    const auto found = loaded.find(key);
    if (found != loaded.end())
        return found->second;
    const auto cached = cache.find(key);
    return cached != cache.end() ? cached->second.node : nullptr;
}

void SceneLoadMgr::CollectNodes(std::multimap<uint32_t, SceneNode*>& out) const {
    for (const auto& [key, node] : loaded)
        out.emplace(key.first, node);
    for (const auto& [key, cached] : cache)
        out.emplace(key.first, cached.node);
}

SceneNode* SceneLoadMgr::GetOrCreateChunkNode(int32_t x, int32_t z, bool create) {
    if (std::abs(x) >= kGridHalf || std::abs(z) >= kGridHalf)
        return nullptr;
    const std::string name = ChunkName(x, z);
    const auto found = loaded.find(KeyOf(name));
    if (found != loaded.end()) {
        SetChunkPresent(x, z, true);
        return found->second;
    }
    // A chunk marked present but not loaded has content of its own to stream, so no empty node is
    // made under its name.
    if (!create || IsChunkPresent(x, z))
        return nullptr;
    SceneNode* node = SceneNode::Create();
    if (node == nullptr)
        return nullptr;
    node->SetName(name.c_str());
    node->SetChunk(x, z);
    const Vector3 centre(x * chunkSize, 0.0f, z * chunkSize);
    node->SetPosition(centre);
    // The box is in place before AddChunkNode, which reads it in world space when navigation is
    // on.
    node->SetBoundingBox(math3d::BoundingBox::FromCenter({0, 0, 0}, {chunkSize, chunkSize, chunkSize}), kLocalSpace);
    if (!AddChunkNode(node)) {
        node->Release();
        return nullptr;
    }
    // Marked only after the node was accepted, so a refusal leaves the grid as it was.
    SetChunkPresent(x, z, true);
    return node;
}

// Removes every trace of a load id: its attached node, its cached node, its file record and its
// pending tasks. The node is released at once and does not pass through the cache.
void SceneLoadMgr::UnloadById(int32_t id) {
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->second->GetLoadId() == id) {
            it->second->RemoveFromParent();
            it->second->Release();
            loaded.erase(it);
            scene.NotifyStreamedContent(false);
            // The erase made the iterator invalid, so the loop must end here.
            break;
        }
    }
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->second.node->GetLoadId() == id) {
            it->second.node->Release();
            cache.erase(it);
            break;
        }
    }
    files.erase(std::remove_if(files.begin(), files.end(), [id](const SceneFileRecord& r) { return r.id == id; }),
                files.end());
    // A file streamed out and back may have a cancelled task and a new one pending: both go.
    for (SceneAsyncTask* task : pending) {
        if (task->id == id)
            task->Cancel();
    }
}

void SceneLoadMgr::Update() {
    if (INavigationObject* navigation = scene.GetNavigationObject(false))
        navigation->Update();
    size_t done = 0;
    // Stops at the first unfinished task. If the first and third of three are done, only the first
    // is handled now and the third waits for the second.
    while (done < pending.size() && pending[done]->GetResultWord() != SceneAsyncTask::kPending &&
           pending[done]->GetProgress() == 0)
        ++done;
    // Taken out first: finishing a task may submit new ones.
    std::vector<SceneAsyncTask*> finished(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
    for (SceneAsyncTask* task : finished) {
        if (const auto* group = dynamic_cast<const VisibilityDataLoadingTask*>(task)) {
            const auto found = pendingGroups.find({group->GetRow(), group->GetCol()});
            // A newer task may have taken over the group after this one was cancelled; its entry
            // must stay.
            if (found != pendingGroups.end() && found->second == task)
                pendingGroups.erase(found);
        }
        // Counts failed and cancelled tasks as well, otherwise the total would never reach the
        // submitted count.
        ++completedCount;
        if (task->GetResultWord() < 0)
            task->ReportFailure();
        else
            task->OnLoaded(*this);
        task->Release();
    }
    // Tasks submitted by OnLoaded above have already raised the submitted count, so loading is not
    // reported finished while follow-up work remains.
    if (submittedCount > 0 && completedCount >= submittedCount) {
        submittedCount = 0;
        completedCount = 0;
        scene.SetLoadingFinished(true);
    }
}

float SceneLoadMgr::GetLoadProgress() const {
    // Also keeps the division at the end from dividing by zero.
    if (submittedCount == 0)
        return 1.0f;
    float done = static_cast<float>(completedCount);
    for (const SceneAsyncTask* task : pending) {
        int32_t word = task->GetResultWord();
        if (word == SceneAsyncTask::kPending) {
            const auto* loading = dynamic_cast<const SceneLoadingTask*>(task);
            word = loading != nullptr ? loading->GetReadProgress() : SceneAsyncTask::kPending;
        }
        // The word counts down what remains, from 65535 to 0. A task at 0 adds 0.9 and one at
        // 65535 adds nothing; the last tenth comes when Update completes it. Two of four tasks
        // completed and a third at 0 give 2.9 / 4 = 0.725.
        if (word != SceneAsyncTask::kPending)
            done += 1.0f - std::min(static_cast<float>(word) / 65535.0f + 0.1f, 1.0f);
    }
    return std::min(done / static_cast<float>(submittedCount), 1.0f);
}

void SceneLoadMgr::RequestNavigationBuild(const math3d::BoundingBox& request) {
    if (!scene.GetNavigationSwitch())
        return;
    INavigationObject* navigation = scene.GetNavigationObject(false);
    IDetourSystem* detour = GetWorldServices().detour;
    if (navigation == nullptr || detour == nullptr)
        return;
    std::vector<std::string> layers;
    navigation->GetLayerNames(layers);
    if (layers.empty())
        return;
    const double start = common::GetElapsedTimeMs();
    math3d::BoundingBox merged;
    for (const std::string& layer : layers) {
        NavigationLayerParams params;
        navigation->GetLayerParams(layer.c_str(), params);
        const float step = params.GetTileStep();
        // A layer without a tile grid cannot snap the box.
        if (!(step > 0.0f) || !std::isfinite(step))
            continue;
        math3d::BoundingBox snapped = request;
        // Rounds outward, so that tiles touched at the edge are wholly covered. With step 10, x
        // from -3 to 17 becomes -10 to 20.
        snapped.max.x = std::ceil(request.max.x / step) * step;
        snapped.max.z = std::ceil(request.max.z / step) * step;
        snapped.min.x = std::floor(request.min.x / step) * step;
        snapped.min.z = std::floor(request.min.z / step) * step;
        // The height is left open in both directions. Twice this value, 3.4e38, is still below the
        // largest float, so the extent computed from max - min does not overflow.
        snapped.max.y = kUnboundedHeight;
        snapped.min.y = -kUnboundedHeight;
        // The first usable layer sets the box and later ones widen it. An empty box must not take
        // part in the minimum and maximum, or its own values would leak into the result.
        if (merged.valid == 0) {
            merged = snapped;
        } else {
            merged.max =
                Vector3(std::max(merged.max.x, snapped.max.x), kUnboundedHeight, std::max(merged.max.z, snapped.max.z));
            merged.min = Vector3(std::min(merged.min.x, snapped.min.x), -kUnboundedHeight,
                                 std::min(merged.min.z, snapped.min.z));
        }
        merged.valid = 1;
        merged.halfExtents = (merged.max - merged.min) * 0.5f;
    }
    if (merged.valid == 0)
        return;
    INavigationBuilder* builder = detour->CreateBuilder();
    if (builder == nullptr)
        return;
    SubmitTask(new DetourBuildingTask(scene, *builder, *navigation, request, merged));
    common::LogInfo("use %f ms to create detour building task", common::GetElapsedTimeMs() - start);
}

void SceneLoadMgr::LoadVisConfig() {
    // Looked for once per scene file: a scene without the configuration does not read for it at every
    // chunk crossing.
    if (visConfigRead)
        return;
    // Set before the read, so a missing or broken file is not tried again. AddSceneFile clears it
    // for a new chunked scene.
    visConfigRead = true;
    utils::XmlDocHandle document;
    const std::string path = scene.GetContentPath() + "/vis.config";
    if (!LoadDescription(document, path.c_str()))
        return;
    utils::IXmlDoc* root = document.Get();
    char rootName[16] = {};
    root->GetName(rootName, sizeof(rootName), "");
    // The groups may be the document's root or a child of it; the child is looked up only when the
    // root has another name.
    XmlView child{std::string(rootName) == "VisGroup" ? nullptr : root->GetNode("VisGroup")};
    utils::IXmlDoc* groups = child != nullptr ? child.get() : std::string(rootName) == "VisGroup" ? root : nullptr;
    const int count = groups != nullptr ? groups->GetChildCount(nullptr) : 0;
    for (int i = 0; i < count; ++i) {
        int32_t row = -1, col = -1;
        groups->GetChildAttrInt(nullptr, i, "row", &row, -1);
        groups->GetChildAttrInt(nullptr, i, "col", &col, -1);
        CreateVisibilityTask(row, col);
    }
}

void SceneLoadMgr::CreateVisibilityTask(int32_t row, int32_t col) {
    // Both tables go by group, so a long configuration costs no more than its length.
    if (handedChunks.count({row, col}) != 0)
        return;
    const auto pendingGroup = pendingGroups.find({row, col});
    if (pendingGroup != pendingGroups.end() && !pendingGroup->second->IsCancelled())
        return;
    SubmitTask(new VisibilityDataLoadingTask(scene.GetContentPath(), row, col, chunkSize));
}

// On success the group is remembered, and CreateVisibilityTask stops asking for it. On false
// nothing is recorded, so the group may be requested again.
bool SceneLoadMgr::AddVisibilityData(VisibilityChunk* chunk) {
    VisibilityData* data = scene.GetVisibilityData();
    if (data == nullptr || !data->AddChunk(chunk))
        return false;
    handedChunks[{chunk->GetRow(), chunk->GetCol()}] = chunk;
    return true;
}

}  // namespace zubo::world
