#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace zubo::world {

// The world's settings that mesh resources read; the world sets them on the scripts' request.
// Any thread may read them.
class MeshWorldSettings {
public:
    static constexpr const char* kDefaultInvalidModel = "invalidres/model.gim";

    std::string GetInvalidModelPath() {
        std::lock_guard<std::mutex> guard(mutex);
        return invalidModelPath;
    }
    void SetInvalidModelPath(const std::string& path) {
        std::lock_guard<std::mutex> guard(mutex);
        invalidModelPath = path;
    }

    // Descriptions add their "Lods" paths to their file list.
    std::atomic<bool> lowDetailList{false};
    // Loaded bound objects are announced to the scripts.
    std::atomic<bool> socketDebugLoading{false};

private:
    std::mutex mutex;
    std::string invalidModelPath = kDefaultInvalidModel;
};

MeshWorldSettings& GetMeshWorldSettings();

}  // namespace zubo::world
