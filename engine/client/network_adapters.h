#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zubo::toolkit {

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

// The machine's adapters in the system's order (getifaddrs).
std::vector<NetworkAdapter> ReadNetworkAdapters();

// The first Ethernet or wireless adapter with an address that is not described as a dial-up,
// tunnel, virtual or Bluetooth adapter, as "%02X-%02X-%02X-%02X-%02X-%02X"; empty when none.
std::string SelectMacAddress(const std::vector<NetworkAdapter>& adapters);
// The address and mask of the first Ethernet adapter with an address; empty when none.
std::vector<std::string> SelectIpInfo(const std::vector<NetworkAdapter>& adapters);

}  // namespace zubo::toolkit
