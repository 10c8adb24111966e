#pragma once

#include <string>
#include <vector>

#include "engine/utils/network_adapters.h"

namespace zubo::toolkit {

using common::NetworkAdapter;
using common::ReadNetworkAdapters;

// The first Ethernet or wireless adapter with an address that is not described as a dial-up,
// tunnel, virtual or Bluetooth adapter, as "%02X-%02X-%02X-%02X-%02X-%02X"; empty when none.
std::string SelectMacAddress(const std::vector<NetworkAdapter>& adapters);
// The address and mask of the first Ethernet adapter with an address; empty when none.
std::vector<std::string> SelectIpInfo(const std::vector<NetworkAdapter>& adapters);

}  // namespace zubo::toolkit
