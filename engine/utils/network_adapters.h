#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zubo::common {

// One network adapter as the machine-fact queries see it.
struct NetworkAdapter {
    enum Type : uint32_t { kOther = 1, kEthernet = 6, kPpp = 23, kLoopback = 24, kWireless = 71 };

    std::string name;
    // The interface's name; "Virtual adapter <name>" for an adapter with no device under it.
    std::string description;
    uint32_t type = kOther;
    std::string address = "0.0.0.0";  // the first IPv4 address
    std::string mask = "0.0.0.0";
    std::array<uint8_t, 6> mac{};
    bool hasMac = false;
};

// The address an adapter without IPv4 reports.
inline constexpr const char* kNoAdapterAddress = "0.0.0.0";

// The machine's adapters in the system's order (getifaddrs).
std::vector<NetworkAdapter> ReadNetworkAdapters();
// The hardware address as six two-digit hexadecimal bytes joined by the separator.
std::string MacAddressText(const std::array<uint8_t, 6>& mac, char separator, bool upperCase);

}  // namespace zubo::common
