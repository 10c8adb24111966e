#include "engine/utils/network_adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace zubo::common {
namespace {

NetworkAdapter& AdapterNamed(std::vector<NetworkAdapter>& adapters, const char* name) {
    for (NetworkAdapter& adapter : adapters) {
        if (adapter.name == name) {
            return adapter;
        }
    }
    adapters.emplace_back();
    adapters.back().name = name;
    return adapters.back();
}

bool SysfsEntryExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Adapters without a device (bridges, tunnels, veth pairs, loopback) live under the
// system's virtual devices.
bool IsVirtualInterface(const std::string& name) {
    char resolved[PATH_MAX];
    const std::string link = "/sys/class/net/" + name;
    if (realpath(link.c_str(), resolved) == nullptr) {
        return false;
    }
    return std::string(resolved).find("/devices/virtual/") != std::string::npos;
}

uint32_t TypeOf(unsigned short hardwareType, const std::string& name) {
    switch (hardwareType) {
        case ARPHRD_ETHER:
            return SysfsEntryExists("/sys/class/net/" + name + "/wireless") ? NetworkAdapter::kWireless
                                                                            : NetworkAdapter::kEthernet;
        case ARPHRD_PPP:
            return NetworkAdapter::kPpp;
        case ARPHRD_LOOPBACK:
            return NetworkAdapter::kLoopback;
        default:
            return NetworkAdapter::kOther;
    }
}

std::string IPv4Text(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
    inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof(text));
    return text;
}

}  // namespace

std::vector<NetworkAdapter> ReadNetworkAdapters() {
    std::vector<NetworkAdapter> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return adapters;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr || entry->ifa_addr == nullptr) {
            continue;
        }
        NetworkAdapter& adapter = AdapterNamed(adapters, entry->ifa_name);
        if (entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            adapter.type = TypeOf(link->sll_hatype, adapter.name);
            if (link->sll_halen == adapter.mac.size()) {
                for (size_t i = 0; i < adapter.mac.size(); ++i) {
                    adapter.mac[i] = link->sll_addr[i];
                }
                adapter.hasMac = true;
            }
        } else if (entry->ifa_addr->sa_family == AF_INET && adapter.address == kNoAdapterAddress) {
            adapter.address = IPv4Text(entry->ifa_addr);
            if (entry->ifa_netmask != nullptr) {
                adapter.mask = IPv4Text(entry->ifa_netmask);
            }
        }
    }
    freeifaddrs(list);
    for (NetworkAdapter& adapter : adapters) {
        adapter.description = IsVirtualInterface(adapter.name) ? "Virtual adapter " + adapter.name : adapter.name;
    }
    return adapters;
}

std::string MacAddressText(const std::array<uint8_t, 6>& mac, char separator, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < mac.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += digits[mac[i] >> 4];
        text += digits[mac[i] & 0xF];
    }
    return text;
}

}  // namespace zubo::common
