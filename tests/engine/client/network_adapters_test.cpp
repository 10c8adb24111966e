/*
 * Checks how a MAC address and an IP address are picked from a list of adapters, and how the found
 * MAC is cached. The two selections follow different rules, so the same list can yield different
 * adapters for them.
 */
#include "engine/client/network_adapters.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/client/mac_address_cache.h"

namespace zubo::toolkit {
namespace {

// The last MAC byte differs between the adapters of a list, so the resulting text tells which one
// was chosen.
NetworkAdapter Adapter(const char* description, uint32_t type, const char* address, uint8_t last) {
    NetworkAdapter adapter;
    adapter.name = description;
    adapter.description = description;
    adapter.type = type;
    adapter.address = address;
    adapter.mask = "255.255.255.0";
    adapter.mac = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, last};
    adapter.hasMac = true;
    return adapter;
}

TEST(NetworkAdaptersTest, TheMacComesFromTheFirstRealAdapterWithAnAddress) {
    const std::vector<NetworkAdapter> adapters = {
        Adapter("TAP-Win32 Adapter V9", NetworkAdapter::kEthernet, "10.8.0.2", 0x01),
        Adapter("Virtual adapter veth0", NetworkAdapter::kEthernet, "172.17.0.1", 0x02),
        Adapter("eth1", NetworkAdapter::kEthernet, "0.0.0.0", 0x03),
        Adapter("lo", NetworkAdapter::kLoopback, "127.0.0.1", 0x04),
        Adapter("wlan0", NetworkAdapter::kWireless, "192.168.1.7", 0x05),
        Adapter("eth0", NetworkAdapter::kEthernet, "192.168.1.8", 0xF6),
    };
    // The first two are passed over as virtual, eth1 has no address and lo is loopback. That
    // leaves wlan0, whose last byte is 05, ahead of the equally suitable eth0.
    EXPECT_EQ(SelectMacAddress(adapters), "0A-1B-2C-3D-4E-05");
    EXPECT_EQ(SelectIpInfo(adapters), (std::vector<std::string>{"10.8.0.2", "255.255.255.0"}))
        << "the address query takes any Ethernet adapter with an address";
    EXPECT_EQ(SelectMacAddress({adapters[0], adapters[5]}), "0A-1B-2C-3D-4E-F6");
    EXPECT_EQ(SelectMacAddress({adapters[2]}), "");
    EXPECT_TRUE(SelectIpInfo({adapters[2], adapters[3]}).empty());
}

TEST(NetworkAdaptersTest, TheFoundAddressIsKeptAndAMissIsTriedAgain) {
    std::vector<NetworkAdapter> current = {Adapter("eth1", NetworkAdapter::kEthernet, "0.0.0.0", 0x01)};
    int reads = 0;
    // The reader captures the list by reference, so assigning to it changes what the next read
    // finds.
    MacAddressCache cache([&] {
        ++reads;
        return current;
    });
    EXPECT_EQ(cache.Get(), "");
    EXPECT_EQ(cache.Get(), "");
    EXPECT_EQ(reads, 2);
    current = {Adapter("eth0", NetworkAdapter::kEthernet, "192.168.0.2", 0x22)};
    EXPECT_EQ(cache.Get(), "0A-1B-2C-3D-4E-22");
    current.clear();
    EXPECT_EQ(cache.Get(), "0A-1B-2C-3D-4E-22");
    // Two misses and one hit make three reads. The last Get is answered from the cache although
    // the list is empty by then.
    EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace zubo::toolkit
