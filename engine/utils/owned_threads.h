#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zubo::common {

// Threads kept by their owner instead of detached, so that none outlives what it posts to: each
// marks its end, the ended ones are joined as new ones start, the rest when the owner goes.
// One thread at a time uses a list.
class OwnedThreads {
public:
    OwnedThreads() = default;
    OwnedThreads(OwnedThreads&& other) noexcept;
    OwnedThreads& operator=(OwnedThreads&&) = delete;
    ~OwnedThreads();

    // Joins the ended threads, then runs the work on a new one; std::system_error when no thread
    // starts.
    void Start(std::function<void()> work);
    // Joins the threads that have ended, without waiting for the others.
    void JoinEnded();
    // Waits for every thread.
    void JoinAll();
    bool Empty() const { return threads.empty(); }
    size_t Count() const { return threads.size(); }

private:
    struct Owned {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Owned> threads;
};

}  // namespace zubo::common
