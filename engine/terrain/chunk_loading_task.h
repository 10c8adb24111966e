#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zubo::terrain {

class ChunkLod;

// The request of one chunk file: Load runs on a loader worker, touches only the task and leaves the
// chunk in the result, which the main thread takes once the task reports that it finished.
class ChunkLoadingTask {
public:
    ChunkLoadingTask() = default;
    ChunkLoadingTask(const ChunkLoadingTask&) = delete;
    ChunkLoadingTask& operator=(const ChunkLoadingTask&) = delete;
    virtual ~ChunkLoadingTask();

    // The file "<directory><x>_<y>.chunk".
    void Init(int32_t chunkX, int32_t chunkY, const char* directory, bool buildCollision);
    bool Load();

    // The loaded chunk, handed over; null before a successful load.
    std::unique_ptr<ChunkLod> TakeResult();
    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    const std::string& GetPath() const { return path; }

private:
    int32_t x = 0;
    int32_t y = 0;
    std::unique_ptr<ChunkLod> result;
    std::string path;
    bool collision = true;
};

}  // namespace zubo::terrain
