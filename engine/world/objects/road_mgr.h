#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "engine/game/async_record_task.h"
#include "engine/math3d/bounding_box.h"
#include "engine/world/objects/road.h"
#include "engine/world/space/simple_mgr.h"

namespace zubo::math3d {
class Frustum;
}

namespace zubo::render {
class ISceneContext;
}

namespace zubo::world {

// A road piece as the scene's road file lists it.
struct RoadDescriptor {
    uint32_t index = 0;
    math3d::BoundingBox box;
    std::array<float, 3> lightmapScale{};
    std::string filePath;
    std::string texturePath;
    std::string maskPath;
    std::string lightmapPath;
};

// Loads one road piece on a loader thread: its vertex file and its three textures, of which it makes
// the road. Busy until its Load has run; the main thread takes the road only then.
class RoadTask final : public common::AsyncRecordTask {
public:
    RoadTask(const RoadDescriptor& descriptor, RoadRenderData& shared);

    int32_t Load() override;
    // Null while busy, and when the vertex file was missing or damaged.
    const std::shared_ptr<Road>& GetRoad() const { return road; }
    // Moves the road out once the task no longer runs, so that the road dies on the main thread and not
    // with the loader's last reference to the task.
    std::shared_ptr<Road> TakeRoad() { return std::move(road); }
    const RoadDescriptor& GetDescriptor() const { return descriptor; }

private:
    ~RoadTask() override = default;

    RoadDescriptor descriptor;
    RoadRenderData& shared;
    std::shared_ptr<Road> road;
};

// A scene's roads: the pieces of its road file, each streamed in by a task when the camera comes within
// 3000 units of its box and dropped beyond 4000, and the loaded pieces the camera sees drawn as strips.
// A road not yet prepared goes to the renderer's preparation queue and is drawn from a later frame.
// Main thread.
class RoadMgr final : public SimpleMgr {
public:
    static constexpr float kLoadDistanceSquared = 9000000.0f;
    static constexpr float kUnloadDistanceSquared = 16000000.0f;

    RoadMgr();
    ~RoadMgr() override;

    // The road file ("road.scn"); its "RoadGroup" children are the pieces, and with any the manager is
    // enabled. False when the file cannot be read.
    bool Load(const char* path);
    bool IsEnabled() const { return enabled; }
    void SetSortKeys(uint32_t first, uint32_t second) { sortKeys = {first, second}; }

    // Takes finished tasks, loads and drops pieces by their distance from the camera and picks the
    // visible pieces.
    void Update(const Vector3& camera, const math3d::Frustum& frustum);
    // The visible pieces' draw items into the queue.
    void Render(render::ISceneContext& queue);

    static float DistanceSquared(const Vector3& point, const math3d::BoundingBox& box);
    const std::map<uint32_t, RoadDescriptor>& GetDescriptors() const { return descriptors; }
    const std::map<uint32_t, std::shared_ptr<Road>>& GetLoaded() const { return loaded; }
    const std::map<uint32_t, RoadTask*>& GetPending() const { return pending; }
    bool HasFailed(uint32_t index) const { return failed.count(index) != 0; }
    const std::vector<Road*>& GetVisible() const { return visible; }

private:
    void Clear();

    bool enabled = false;
    std::array<uint32_t, 2> sortKeys{};
    std::unique_ptr<RoadRenderData> shared;
    std::map<uint32_t, RoadDescriptor> descriptors;
    std::map<uint32_t, std::shared_ptr<Road>> loaded;
    // Each holds a reference.
    std::map<uint32_t, RoadTask*> pending;
    // Pieces whose vertex file was missing or damaged: not tried again until they leave the range.
    std::set<uint32_t> failed;
    std::vector<Road*> visible;
};

}  // namespace zubo::world
