#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math3d/vector3.h"
#include "engine/world/scene/scene_async_task.h"
#include "engine/world/space/visibility_chunk.h"

namespace zubo::world {

// Reads the .vis file of one visibility group ("<content>\vis\<row>_<col>.vis") on a loader thread;
// the main thread hands the chunk to the scene's VisibilityData.
class VisibilityDataLoadingTask final : public SceneAsyncTask {
public:
    static constexpr size_t kMaxPath = 255;

    // The name of the task of a group, "vis<row>_<col>".
    static std::string NameOf(int32_t row, int32_t col);

    VisibilityDataLoadingTask(const std::string& contentPath, int32_t row, int32_t col, float chunkSize);

    void ReportFailure() override;
    void OnLoaded(SceneLoadMgr& mgr) override;
    const std::string& GetLoadName() const override { return loadName; }

    const std::string& GetPath() const { return path; }
    const Vector3& GetOffset() const { return offset; }
    int32_t GetRow() const { return row; }
    int32_t GetCol() const { return col; }

protected:
    int32_t Run() override;

private:
    ~VisibilityDataLoadingTask() override = default;

    int32_t row;
    int32_t col;
    std::string loadName;
    std::string path;
    Vector3 offset;
    std::unique_ptr<VisibilityChunk> chunk;
};

}  // namespace zubo::world
