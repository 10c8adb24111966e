#pragma once

#include <cstdint>
#include <string>

namespace zubo::common {

// Numbers the running instances of a program: each holds the lowest free slot among
// locked files "<temp folder>/<name>.<slot>". The system drops a lock when its process
// ends, so the count follows the live instances: the first gets 0, a second running
// at the same time 1.
class InstanceCounter {
public:
    static constexpr int32_t kMaxSlots = 256;

    explicit InstanceCounter(std::string name);
    ~InstanceCounter();
    InstanceCounter(const InstanceCounter&) = delete;
    InstanceCounter& operator=(const InstanceCounter&) = delete;

    // The held slot, taking the lowest free one first; -1 on failure.
    int32_t Acquire();
    void Release();
    int32_t Index() const { return index; }

private:
    std::string name;
    int lockFile = -1;
    int32_t index = -1;
};

}  // namespace zubo::common
