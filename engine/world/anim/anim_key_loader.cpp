/*
 * Moves the reading of animation keys onto a background thread and brings the results back to the
 * main thread. Post fills the pending queue, Run takes requests from it and fills the finished
 * queue, and Deliver empties that into the data objects. One mutex guards both queues and the two
 * flags, and the wake-up rests on the signalled flag rather than on the notification alone.
 */
#include "engine/world/anim/anim_key_loader.h"

#include <utility>

#include "engine/game/shared_object.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_loading.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/model/skel_anims_data_mgr.h"

namespace zubo::world {

AnimKeyLoader& AnimKeyLoader::Instance() {
    static AnimKeyLoader loader([](const AnimKeyRequest& request) -> GisData* {
        SharedObject* found = SkelAnimsDataMgr::Instance().FindShared(common::HashString(request.fileName.c_str()));
        auto* data = dynamic_cast<GisData*>(found);
        // An object of another type still carries the reference taken by the lookup, so it is
        // given back here.
        if (found != nullptr && data == nullptr) {
            found->Release();
        }
        return data;
    });
    return loader;
}

AnimKeyLoader::AnimKeyLoader(DataLookup lookup) : lookup(std::move(lookup)) {}

// The process-wide loader outlives the hook it gave the animation data, so it only ends its thread.
AnimKeyLoader::~AnimKeyLoader() { EndThread(); }

bool AnimKeyLoader::Start() {
    if (thread.joinable()) {
        return true;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = false;
    }
    thread = std::thread([this] { Run(); });
    SetAnimKeyPoster([this](AnimKeyRequest&& request) { Post(std::move(request)); });
    return true;
}

void AnimKeyLoader::Stop() {
    if (thread.joinable()) {
        // The hook goes first, so that new calls of PostAnimKeyRequest return false instead of
        // queueing for a thread that is ending.
        SetAnimKeyPoster(nullptr);
        EndThread();
    }
}

void AnimKeyLoader::EndThread() {
    if (!thread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
        // The wait tests only this flag; setting stopping alone would leave the thread asleep and
        // the join below waiting for it.
        signalled = true;
    }
    wake.notify_one();
    thread.join();
}

void AnimKeyLoader::Post(AnimKeyRequest request) {
    {
        std::lock_guard<std::mutex> guard(lock);
        pending.push_back(std::move(request));
        signalled = true;
    }
    wake.notify_one();
}

void AnimKeyLoader::Run() {
    std::unique_lock<std::mutex> guard(lock);
    while (true) {
        wake.wait(guard, [this] { return signalled; });
        signalled = false;
        while (!stopping && !pending.empty()) {
            // Moved out before the lock is released, because Post may reallocate the vector during
            // the read. With A, B and C queued, C is read first.
            AnimKeyRequest request = std::move(pending.back());
            pending.pop_back();
            guard.unlock();
            AnimKeys keys;
            const bool loaded = ExecuteAnimKeyRequest(request, keys);
            guard.lock();
            // A failed request leaves no result, so Deliver has nothing to report for it.
            if (loaded) {
                finished.push_back({std::move(request), std::move(keys)});
            }
        }
        if (stopping) {
            return;
        }
    }
}

void AnimKeyLoader::Deliver() {
    std::vector<Finished> results;
    {
        std::lock_guard<std::mutex> guard(lock);
        // The swap lets the lookup and the install run without the lock, so either may post a new
        // request without deadlocking.
        results.swap(finished);
    }
    for (Finished& result : results) {
        GisData* data = lookup ? lookup(result.request) : nullptr;
        if (data == nullptr) {
            continue;
        }
        // A result asked for by the object with key 7 is dropped when the path now leads to one
        // with key 8. The lookup's reference is released either way.
        if (data->GetDataKey() == result.request.dataKey) {
            data->InstallAnimKeys(result.request.animIndex, std::move(result.keys));
        }
        data->Release();
    }
}

size_t AnimKeyLoader::GetPendingCount() {
    std::lock_guard<std::mutex> guard(lock);
    return pending.size();
}

size_t AnimKeyLoader::GetFinishedCount() {
    std::lock_guard<std::mutex> guard(lock);
    return finished.size();
}

}  // namespace zubo::world
