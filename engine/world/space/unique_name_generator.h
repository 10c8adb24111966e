#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace zubo::world {

// Names of the form "<prefix>_<n>", n counting from 0. Each object factory keeps one; nodes are named
// from loader threads too, so the count is atomic.
class UniqueNameGenerator {
public:
    explicit UniqueNameGenerator(const char* prefix) : prefix(prefix) {}

    std::string Next();

private:
    const std::string prefix;
    std::atomic<uint32_t> counter{0};
};

}  // namespace zubo::world
