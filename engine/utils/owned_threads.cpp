#include "engine/utils/owned_threads.h"

#include <utility>

namespace zubo::common {

OwnedThreads::OwnedThreads(OwnedThreads&& other) noexcept { threads.swap(other.threads); }

OwnedThreads::~OwnedThreads() { JoinAll(); }

void OwnedThreads::Start(std::function<void()> work) {
    JoinEnded();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    // Room first: a started thread must not be lost to a failed push.
    threads.reserve(threads.size() + 1);
    std::thread thread([work = std::move(work), ended] {
        work();
        ended->store(true);
    });
    threads.push_back(Owned{std::move(thread), std::move(ended)});
}

void OwnedThreads::JoinEnded() {
    std::erase_if(threads, [](Owned& owned) {
        if (!owned.ended->load()) {
            return false;
        }
        owned.thread.join();
        return true;
    });
}

void OwnedThreads::JoinAll() {
    for (Owned& owned : threads) {
        owned.thread.join();
    }
    threads.clear();
}

}  // namespace zubo::common
