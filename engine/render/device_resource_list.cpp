/*
 * Passes resource pointers between threads: Append and Take hold the same lock, and the list does
 * not own them.
 */
#include "engine/render/device_resource_list.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zubo::render {

void DeviceResourceList::Append(IDeviceResource* const* resources, size_t count) {
    if (resources == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    std::copy_if(resources, resources + count, std::back_inserter(pending),
                 [](IDeviceResource* resource) { return resource != nullptr; });
}

std::vector<IDeviceResource*> DeviceResourceList::Take() {
    std::lock_guard<std::mutex> guard(lock);
    // Swapping in an empty list hands each appended entry out once.
    return std::exchange(pending, {});
}

}  // namespace zubo::render
