#pragma once

#include <atomic>
#include <cstdint>

namespace zubo::device {

// Base of everything a device creates; held through zubo::RefPtr. The count is atomic because
// resources are released on other threads than the one that made them.
class DeviceResource {
public:
    DeviceResource() = default;
    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;
    virtual ~DeviceResource() = default;

    void AddRef() { count.fetch_add(1, std::memory_order_relaxed); }
    // The release that brings the count to 0 deletes the object.
    void Release() {
        if (count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    uint32_t GetRefCount() const { return count.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> count{0};
};

}  // namespace zubo::device
