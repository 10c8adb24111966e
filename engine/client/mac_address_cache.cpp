#include "engine/client/mac_address_cache.h"

namespace zubo::toolkit {

MacAddressCache& MacAddressCache::Instance() {
    static MacAddressCache cache(&ReadNetworkAdapters);
    return cache;
}

std::string MacAddressCache::Get() {
    std::lock_guard<std::mutex> guard(mutex);
    if (!found) {
        address = SelectMacAddress(reader());
        found = !address.empty();
    }
    return address;
}

}  // namespace zubo::toolkit
