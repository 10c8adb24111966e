#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace zubo::render {

class IDeviceResource;

// The resources to create on the device, appended by the loader's worker before the load that
// needs them runs and taken on the thread that creates them.
class DeviceResourceList {
public:
    // Null entries are left out.
    void Append(IDeviceResource* const* resources, size_t count);
    // What was appended since the last call, in order.
    std::vector<IDeviceResource*> Take();

private:
    std::mutex lock;
    std::vector<IDeviceResource*> pending;
};

}  // namespace zubo::render
