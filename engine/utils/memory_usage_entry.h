#pragma once

#include <cstdint>
#include <string>

namespace zubo::utils {

// One line of a module's memory report: what holds the memory and how many bytes.
struct MemoryUsageEntry {
    std::string name;
    int64_t size = 0;
};

}  // namespace zubo::utils
