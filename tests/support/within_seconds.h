#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

namespace zubo::testing {

// Runs the work and ends the process when it does not finish within the seconds given: a hang
// fails at once, not at the runner's time limit.
inline void WithinSeconds(int seconds, const char* what, const std::function<void()>& work) {
    std::promise<void> finished;
    std::thread watchdog([future = finished.get_future(), seconds, what] {
        if (future.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
            std::fprintf(stderr, "%s did not finish: a deadlock\n", what);
            std::abort();
        }
    });
    work();
    finished.set_value();
    watchdog.join();
}

}  // namespace zubo::testing
