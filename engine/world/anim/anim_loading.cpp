/*
 * Holds the process-wide settings of lazy key loading behind one mutex: the switch and its thread,
 * the priority prefixes, the clock and the request poster. The setters and getters lock, touch the
 * state and return. The clock and the poster are callbacks, so they are copied under the lock and
 * called after it is released.
 */
#include "engine/world/anim/anim_loading.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/utils/string_utils.h"
#include "engine/world/anim/anim_key_request.h"

namespace zubo::world {

namespace {

struct LoadingState {
    std::mutex mutex;
    bool async = false;
    // A default id equals no running thread's, so OnAnimationMainThread answers false until lazy
    // loading is switched on.
    std::thread::id mainThread;
    std::vector<std::string> prefixes;
    AnimClock clock;
    AnimKeyPoster poster;
};

LoadingState& State() {
    // Built on first use, so it is ready even for a call made while other statics are being
    // initialised.
    static LoadingState state;
    return state;
}

double SteadyMs() {
    using namespace std::chrono;
    // The epoch is arbitrary: only differences between two readings mean anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void EnableAsyncAnimationLoading() {
    std::lock_guard<std::mutex> guard(State().mutex);
    State().async = true;
    // A repeated call from another thread makes that one the main thread.
    State().mainThread = std::this_thread::get_id();
}

bool IsAsyncAnimationLoading() {
    std::lock_guard<std::mutex> guard(State().mutex);
    return State().async;
}

bool OnAnimationMainThread() {
    std::lock_guard<std::mutex> guard(State().mutex);
    return State().mainThread == std::this_thread::get_id();
}

void SetHighPriorityAnimNames(std::vector<std::string> prefixes) {
    std::lock_guard<std::mutex> guard(State().mutex);
    State().prefixes = std::move(prefixes);
}

std::vector<std::string> GetHighPriorityAnimNames() {
    std::lock_guard<std::mutex> guard(State().mutex);
    return State().prefixes;
}

bool IsHighPriorityAnimName(const char* name) {
    std::lock_guard<std::mutex> guard(State().mutex);
    for (const std::string& prefix : State().prefixes) {
        // An empty prefix would match each name and give all animations high priority.
        if (!prefix.empty() && common::StartsWith(name, prefix)) {
            return true;
        }
    }
    return false;
}

void SetAnimClock(AnimClock clock) {
    std::lock_guard<std::mutex> guard(State().mutex);
    State().clock = std::move(clock);
}

double AnimClockNow() {
    AnimClock clock;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        // Calling the clock under the lock would deadlock if it used a function of this module, as
        // the mutex is not recursive.
        clock = State().clock;
    }
    return clock ? clock() : SteadyMs();
}

void SetAnimKeyPoster(AnimKeyPoster poster) {
    std::lock_guard<std::mutex> guard(State().mutex);
    State().poster = std::move(poster);
}

bool PostAnimKeyRequest(AnimKeyRequest&& request) {
    AnimKeyPoster poster;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        // Because a copy is called, a poster may still run shortly after SetAnimKeyPoster has
        // replaced it; whatever it captures has to outlive such a call.
        poster = State().poster;
    }
    // The request has not been moved from at this point, so the caller can still use it after a
    // false answer.
    if (!poster) {
        return false;
    }
    poster(std::move(request));
    return true;
}

void ResetAnimLoading() {
    std::lock_guard<std::mutex> guard(State().mutex);
    State().async = false;
    State().mainThread = {};
    State().prefixes.clear();
    State().clock = nullptr;
    State().poster = nullptr;
}

}  // namespace zubo::world
