#pragma once

#include <atomic>
#include <cstdint>

#include "engine/utils/shared_string.h"

namespace zubo::common {

// A unit of asynchronous work (a resource to load, a task of another module). It loads on the
// calling thread or is handed to the asynchronous loader's worker; the state and the last result
// are changed atomically because the worker and the game thread both look at them.
class AsyncData {
public:
    enum State : int32_t { kIdle = 0, kLoading = 1, kLoaded = 2, kFailed = 3 };

    AsyncData() = default;
    explicit AsyncData(const SharedString& name) : name(name) {}
    virtual ~AsyncData() = default;
    AsyncData(const AsyncData&) = delete;
    AsyncData& operator=(const AsyncData&) = delete;

    // 0 or less means finished: an event waiting for the work becomes ready then.
    virtual int32_t GetProgress() = 0;
    // Queues the work.
    virtual void Start() = 0;
    // Does the work on the current thread; a result below 0 is a failure code.
    virtual int32_t Load() = 0;
    // Gives the object back to its owner.
    virtual void Release() = 0;
    // Whether the object belongs to the key (cancelling by owner).
    virtual bool Matches(const void* key) { return false; }
    virtual const SharedString& GetName() { return name; }

    // Loads on the calling thread unless another thread is loading it already, in which case it
    // waits for that load. True when the object ends up loaded; a failed object stays failed.
    bool SyncLoad();

    int32_t GetState() const { return state.load(std::memory_order_acquire); }
    void SetState(int32_t value) { state.store(value, std::memory_order_release); }
    // Moves the state from expected to desired when it still is expected; answers the state found.
    int32_t ExchangeState(int32_t expected, int32_t desired) {
        state.compare_exchange_strong(expected, desired, std::memory_order_acq_rel);
        return expected;
    }
    int32_t GetResult() const { return result.load(std::memory_order_acquire); }
    void SetResult(int32_t value) { result.store(value, std::memory_order_release); }

    // Free for the owner: a done flag (the screenshot request) or a back-pointer.
    intptr_t word = 0;

protected:
    SharedString name;

private:
    std::atomic<int32_t> state{kIdle};
    std::atomic<int32_t> result{0};
};

}  // namespace zubo::common
