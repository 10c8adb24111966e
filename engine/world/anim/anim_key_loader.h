#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/world/anim/anim_key_request.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

class GisData;

// The background loader of animation key files: one thread of its own reads and decodes the
// requests the animation data post, the most recent first; the world's update hands each result
// to the data object that asked, on the main thread. The queues are the loader's lock's; reading
// and decoding run outside it.
class AnimKeyLoader final : public IWorldUnit {
public:
    // The data object filed under the hash of the request's path, with one reference for the
    // caller, or null.
    using DataLookup = std::function<GisData*(const AnimKeyRequest& request)>;

    // The process-wide loader over the skeletal-animation data manager.
    static AnimKeyLoader& Instance();

    explicit AnimKeyLoader(DataLookup lookup);
    // Stops the thread; requests still queued are dropped.
    ~AnimKeyLoader();
    AnimKeyLoader(const AnimKeyLoader&) = delete;
    AnimKeyLoader& operator=(const AnimKeyLoader&) = delete;

    // Starts the thread and takes the animation data's posted requests. Main thread.
    bool Start() override;
    void Step() override { Deliver(); }
    void Shutdown() override { Stop(); }

    // Waits for the thread to end; requests not yet taken stay queued. Main thread.
    void Stop();
    // Any thread.
    void Post(AnimKeyRequest request);
    // Hands the finished results to their data objects, or frees them when the object is gone.
    // Main thread.
    void Deliver();

    size_t GetPendingCount();
    size_t GetFinishedCount();

private:
    struct Finished {
        AnimKeyRequest request;
        AnimKeys keys;
    };

    void Run();
    void EndThread();

    DataLookup lookup;
    std::mutex lock;
    std::condition_variable wake;
    bool signalled = false;
    bool stopping = false;
    std::vector<AnimKeyRequest> pending;
    std::vector<Finished> finished;
    std::thread thread;
};

}  // namespace zubo::world
