/*
 * Streams a scene's road pieces in and out by camera distance and queues the ones in view for
 * drawing. Load fills the descriptors; Update starts a RoadTask for each near piece, and a later
 * Update moves the finished road from pending to loaded, or its index to failed. An index is in at
 * most one of these three, which keeps a piece from being loaded twice. Update also collects the
 * ready roads in view as raw pointers in visible, which Render reads, so Render belongs after
 * Update.
 */
#include "engine/world/objects/road_mgr.h"

#include <algorithm>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/math3d/frustum.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/world_services.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

// The renderer's load option of road textures.
constexpr int32_t kRoadTextureOption = -3;

render::IRenderer* RoadsRenderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

// The whole file through the resource file system; false when it cannot be opened.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& out) {
    game::IResFileSystem* files = GetWorldServices().resFileSystem;
    game::IFile* file = files != nullptr && !path.empty() ? files->Open(path.c_str(), false) : nullptr;
    if (file == nullptr)
        return false;
    const uint8_t* bytes = file->GetBuffer();
    // A null buffer gives an empty vector and still counts as read; for a vertex file,
    // ReadRoadVertices then rejects it for lack of a header.
    out.assign(bytes, bytes != nullptr ? bytes + file->GetSize() : bytes);
    file->Release();
    return true;
}

render::ITexture* LoadRoadTexture(render::IRenderer* renderer, const std::string& path) {
    return renderer != nullptr && !path.empty()
               ? renderer->LoadTexture(path.c_str(), kRoadTextureOption, 0, 0, nullptr, 0)
               : nullptr;
}

}  // namespace

// The descriptor is copied, so the loader thread reads strings of its own. The shared render data
// is held by reference and must outlive the task.
RoadTask::RoadTask(const RoadDescriptor& descriptor, RoadRenderData& shared)
    : AsyncRecordTask(common::SharedString(descriptor.filePath.c_str())), descriptor(descriptor), shared(shared) {}

int32_t RoadTask::Load() {
    std::vector<uint8_t> bytes;
    std::vector<RoadVertex> vertices;
    if (!ReadWhole(descriptor.filePath, bytes)) {
        common::LogError(" Landscape file \"%s\" is not found!", descriptor.filePath.c_str());
        // The failing exits call Finish too, with road still null, and that null is how Update
        // tells a failed piece from a loaded one.
        Finish();
        return -1;
    }
    if (!ReadRoadVertices(bytes.data(), bytes.size(), vertices)) {
        common::LogError(" Landscape file \"%s\" is damaged!", descriptor.filePath.c_str());
        Finish();
        return -1;
    }
    render::IRenderer* renderer = RoadsRenderer();
    const std::array<render::ITexture*, 3> textures = {LoadRoadTexture(renderer, descriptor.texturePath),
                                                       LoadRoadTexture(renderer, descriptor.maskPath),
                                                       LoadRoadTexture(renderer, descriptor.lightmapPath)};
    road = std::make_shared<Road>(shared, std::move(vertices), textures, descriptor.lightmapScale);
    Finish();
    return 0;
}

RoadMgr::RoadMgr() : SimpleMgr("Road") {}

RoadMgr::~RoadMgr() { Clear(); }

void RoadMgr::Clear() {
    visible.clear();
    loaded.clear();
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    for (auto& [index, task] : pending) {
        if (loader != nullptr)
            loader->CancelTask(task);
        // TakeRoad expects a task that no longer runs, so the cancel comes first. The road's
        // reference is dropped at the end of each pass, even if the loader still holds the task.
        const std::shared_ptr<Road> dropped = task->TakeRoad();
        task->Release();
    }
    pending.clear();
    failed.clear();
    descriptors.clear();
    if (shared != nullptr) {
        if (render::IRenderer* renderer = RoadsRenderer())
            renderer->ForgetRenderData(shared.get());
    }
}

bool RoadMgr::Load(const char* path) {
    std::vector<uint8_t> bytes;
    utils::XmlDocHandle document;
    if (path == nullptr || !ReadWhole(path, bytes) || !document.LoadBuffer(bytes.data(), bytes.size()))
        return false;
    XmlView group{document->GetNode("RoadGroup")};
    const int count = group != nullptr ? group->GetChildCount(nullptr) : 0;
    // A file without pieces is a success but does not enable the manager, and Update and Render
    // return at once while it is disabled.
    if (count <= 0)
        return true;
    enabled = true;
    if (shared == nullptr)
        shared = std::make_unique<RoadRenderData>();
    if (render::IRenderer* renderer = RoadsRenderer())
        renderer->PrepareRenderData(shared.get());
    static constexpr float kZero[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        XmlView piece{group->GetChild(nullptr, i)};
        if (piece == nullptr)
            continue;
        // The key is the child's position in the group, so a child that cannot be fetched leaves a
        // gap and the others keep their numbers.
        RoadDescriptor& descriptor = descriptors[static_cast<uint32_t>(i)];
        descriptor.index = static_cast<uint32_t>(i);
        piece->GetAttrString(nullptr, "FilePath", &descriptor.filePath, "");
        piece->GetAttrString(nullptr, "TexturePath", &descriptor.texturePath, "");
        piece->GetAttrString(nullptr, "MaskPath", &descriptor.maskPath, "");
        piece->GetAttrString(nullptr, "LightMapPath", &descriptor.lightmapPath, "");
        float low[3];
        float high[3];
        ReadAttrFloats(*piece, nullptr, "BoxMin", low, 3, kZero);
        ReadAttrFloats(*piece, nullptr, "BoxMax", high, 3, kZero);
        ReadAttrFloats(*piece, nullptr, "LightMapScale", descriptor.lightmapScale.data(), 3, kZero);
        descriptor.box.min = {low[0], low[1], low[2]};
        descriptor.box.max = {high[0], high[1], high[2]};
        descriptor.box.halfExtents = (descriptor.box.max - descriptor.box.min) * 0.5f;
        descriptor.box.valid = 1;
    }
    return true;
}

float RoadMgr::DistanceSquared(const Vector3& point, const math3d::BoundingBox& box) {
    float sum = 0.0f;
    // With min not above max, at most one of below and above is positive on an axis, and inside
    // the box neither is. For a box from 0 to 10 on each axis and the point (13, 5, -4) the gaps
    // are 3, 0 and 4, so the result is 25.
    for (int axis = 0; axis < 3; ++axis) {
        const float below = box.min[axis] - point[axis];
        const float above = point[axis] - box.max[axis];
        const float gap = std::max({below, above, 0.0f});
        sum += gap * gap;
    }
    return sum;
}

void RoadMgr::Update(const Vector3& camera, const math3d::Frustum& frustum) {
    if (!enabled)
        return;
    for (auto entry = pending.begin(); entry != pending.end();) {
        RoadTask* task = entry->second;
        if (task->GetProgress() != 0) {
            ++entry;
            continue;
        }
        if (std::shared_ptr<Road> road = task->TakeRoad())
            loaded[entry->first] = std::move(road);
        else
            failed.insert(entry->first);
        task->Release();
        entry = pending.erase(entry);
    }
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    for (const auto& [index, descriptor] : descriptors) {
        const float distance = DistanceSquared(camera, descriptor.box);
        // Both limits are squares, which spares a root. Between them nothing changes: at 3500
        // units the square is 12250000, so a loaded piece stays and an absent one is not started.
        // A camera moving back and forth across one limit therefore does not load and drop the
        // piece each time.
        if (distance < kLoadDistanceSquared) {
            if (loaded.count(index) != 0 || pending.count(index) != 0 || failed.count(index) != 0)
                continue;
            auto* task = new RoadTask(descriptor, *shared);
            pending[index] = task;
            task->Start();
        } else if (distance > kUnloadDistanceSquared) {
            // Leaving the range clears a failure as well, so coming back tries the file again.
            // Until visible is rebuilt below, it may still hold a pointer to the road erased here.
            loaded.erase(index);
            failed.erase(index);
            const auto found = pending.find(index);
            if (found != pending.end()) {
                if (loader != nullptr)
                    loader->CancelTask(found->second);
                const std::shared_ptr<Road> dropped = found->second->TakeRoad();
                found->second->Release();
                pending.erase(found);
            }
        }
    }
    visible.clear();
    render::IRenderer* renderer = RoadsRenderer();
    for (const auto& [index, road] : loaded) {
        const math3d::BoundingBox& box = descriptors[index].box;
        // The box centre is its low corner plus half its size. A culled road is skipped before its
        // readiness is looked at, so preparation is requested when the road is in view, and again
        // on each such Update until it is ready.
        if (frustum.CullsBox(box.min + box.halfExtents, box.halfExtents, true))
            continue;
        if (road->IsReady())
            visible.push_back(road.get());
        else if (renderer != nullptr)
            renderer->PrepareRenderData(road.get());
    }
}

void RoadMgr::Render(render::ISceneContext& queue) {
    if (!enabled)
        return;
    for (Road* road : visible) {
        render::RenderContext* context = road->GetRenderContext();
        if (context == nullptr || road->GetTriangleCount() == 0)
            continue;
        context->SetSortKeys(sortKeys[0], sortKeys[1]);
        queue.AddRenderContext(context);
    }
}

}  // namespace zubo::world
