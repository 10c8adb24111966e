#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math3d/matrix4.h"
#include "engine/world/scene/scene_async_task.h"

namespace zubo::world {

class SceneNode;
class SceneUnserializer;

// Reads one scene file (a chunk, an area's file or a plain scene file) into a new scene node on a loader
// thread; the main thread hands the node to the load manager, which attaches it.
class SceneLoadingTask final : public SceneAsyncTask {
public:
    // Chunk coordinates of a file that is no chunk.
    static constexpr int32_t kNoChunk = 65535;
    // Load states: by distance, a convex area (2: one of non-zero kind), a point area.
    enum LoadState : int32_t { kByDistance = 0, kArea = 1, kKindArea = 2, kPointArea = 3 };

    SceneLoadingTask(const std::string& path, const std::string& name, const Matrix& placement, int32_t x, int32_t z,
                     const math3d::BoundingBox& localBox, int32_t loadState);

    void ReportFailure() override;
    void OnLoaded(SceneLoadMgr& mgr) override;
    const std::string& GetLoadName() const override { return loadName; }

    const std::string& GetPath() const { return path; }
    int32_t GetChunkX() const { return chunkX; }
    int32_t GetChunkZ() const { return chunkZ; }
    int32_t GetLoadState() const { return loadState; }
    // The reader's progress while Load runs (65535 before it starts); read by the progress query.
    int32_t GetReadProgress() const { return readProgress.load(std::memory_order_acquire); }

protected:
    int32_t Run() override;

private:
    ~SceneLoadingTask() override;

    std::string path;
    std::string loadName;
    Matrix placement;
    int32_t chunkX;
    int32_t chunkZ;
    int32_t loadState;
    std::unique_ptr<SceneUnserializer> reader;
    // Apart from the result word, so that the main thread never finishes a task whose reader still runs.
    std::atomic<int32_t> readProgress{kPending};
};

}  // namespace zubo::world
