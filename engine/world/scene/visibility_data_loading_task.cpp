#include "engine/world/scene/visibility_data_loading_task.h"

#include <cstdio>

#include "engine/utils/log_front.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

std::string VisibilityDataLoadingTask::NameOf(int32_t row, int32_t col) {
    char text[32];
    std::snprintf(text, sizeof(text), "vis%d_%d", row, col);
    return text;
}

VisibilityDataLoadingTask::VisibilityDataLoadingTask(const std::string& contentPath, int32_t row, int32_t col,
                                                     float chunkSize)
    : row(row), col(col), loadName(NameOf(row, col)), offset(row * chunkSize, 0.0f, col * chunkSize) {
    char text[kMaxPath + 1];
    std::snprintf(text, sizeof(text), "%s\\vis\\%d_%d.vis", contentPath.c_str(), row, col);
    path = text;
    const float half = chunkSize * 0.5f;
    box = math3d::BoundingBox::FromCenter({0.0f, 0.0f, 0.0f}, {half, half, half});
    worldBox = math3d::BoundingBox::FromCenter(offset, {half, half, half});
}

int32_t VisibilityDataLoadingTask::Run() {
    ResFile file = OpenResFile(path.c_str());
    if (file == nullptr)
        return -1;
    auto read = std::make_unique<VisibilityChunk>(row, col);
    if (!read->Read(*file)) {
        common::LogError("Invalid chunk visibility data! path: %s", path.c_str());
        return -1;
    }
    read->SetOffset(offset);
    chunk = std::move(read);
    return 0;
}

void VisibilityDataLoadingTask::ReportFailure() {
    common::LogError("Failed to load visibility data file: %s", path.c_str());
}

void VisibilityDataLoadingTask::OnLoaded(SceneLoadMgr& mgr) {
    // A chunk the scene does not take goes with the task.
    if (chunk != nullptr && !IsCancelled() && mgr.AddVisibilityData(chunk.get()))
        chunk.release();
    chunk.reset();
}

}  // namespace zubo::world
