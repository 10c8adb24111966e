#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/client/network_adapters.h"

namespace zubo::toolkit {

// The machine's MAC address, kept once found: a failed look-up is tried again next time.
class MacAddressCache {
public:
    using Reader = std::function<std::vector<NetworkAdapter>()>;

    // Over the machine's own adapters.
    static MacAddressCache& Instance();

    explicit MacAddressCache(Reader reader) : reader(std::move(reader)) {}
    std::string Get();

private:
    Reader reader;
    std::mutex mutex;
    bool found = false;
    std::string address;
};

}  // namespace zubo::toolkit
