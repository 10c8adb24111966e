/*
 * Compares the MAC address of the adapters found with the text Linux gives under /sys/class/net,
 * so nothing about the machine is assumed. Adapters without a MAC or a readable address file are
 * skipped, and the loopback adapter gets further checks.
 */
#include "engine/utils/network_adapters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace zubo::common {
namespace {

TEST(NetworkAdaptersTest, AddressesMatchWhatTheKernelReports) {
    for (const NetworkAdapter& adapter : ReadNetworkAdapters()) {
        std::ifstream in("/sys/class/net/" + adapter.name + "/address");
        std::string kernel;
        std::getline(in, kernel);
        if (!adapter.hasMac || kernel.empty()) {
            continue;
        }
        // Six pairs of hex digits, five colons and the terminator make 18.
        char text[18];
        std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", adapter.mac[0], adapter.mac[1],
                      adapter.mac[2], adapter.mac[3], adapter.mac[4], adapter.mac[5]);
        EXPECT_EQ(text, kernel) << adapter.name;
        if (adapter.name == "lo") {
            EXPECT_EQ(adapter.type, NetworkAdapter::kLoopback);
            EXPECT_EQ(adapter.address, "127.0.0.1");
            // A find result of 0 means the description starts with the word.
            EXPECT_EQ(adapter.description.find("Virtual"), 0u);
        }
    }
}

}  // namespace
}  // namespace zubo::common
