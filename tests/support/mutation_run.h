#pragma once

#include <chrono>
#include <cstddef>
#include <cstdlib>

namespace zubo::testing {

// A seeded mutation run's count: the environment variable's, for a long run by hand, or the
// default CI runs.
inline int MutationCount(const char* variable, int fallback) {
    const char* asked = std::getenv(variable);
    return asked != nullptr ? std::atoi(asked) : fallback;
}

// The longest case of a run and the size of its input, for the run's closing line.
class SlowestCase {
public:
    void Start() { start = std::chrono::steady_clock::now(); }
    void Stop(size_t inputSize) {
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (taken > seconds) {
            seconds = taken;
            size = inputSize;
        }
    }

    double seconds = 0;
    size_t size = 0;

private:
    std::chrono::steady_clock::time_point start;
};

}  // namespace zubo::testing
