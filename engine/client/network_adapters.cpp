#include "engine/client/network_adapters.h"

namespace zubo::toolkit {
namespace {

constexpr const char* kExcludedDescriptions[] = {"PPP", "TAP-Win32", "BM Win32", "Virtual", "Bluetooth"};

}  // namespace

std::string SelectMacAddress(const std::vector<NetworkAdapter>& adapters) {
    for (const NetworkAdapter& adapter : adapters) {
        if ((adapter.type != NetworkAdapter::kEthernet && adapter.type != NetworkAdapter::kWireless) ||
            adapter.address == common::kNoAdapterAddress || !adapter.hasMac) {
            continue;
        }
        bool excluded = false;
        for (const char* word : kExcludedDescriptions) {
            excluded = excluded || adapter.description.find(word) != std::string::npos;
        }
        if (excluded) {
            continue;
        }
        return common::MacAddressText(adapter.mac, '-', true);
    }
    return std::string();
}

std::vector<std::string> SelectIpInfo(const std::vector<NetworkAdapter>& adapters) {
    for (const NetworkAdapter& adapter : adapters) {
        if (adapter.type == NetworkAdapter::kEthernet && adapter.address != common::kNoAdapterAddress) {
            return {adapter.address, adapter.mask};
        }
    }
    return {};
}

}  // namespace zubo::toolkit
