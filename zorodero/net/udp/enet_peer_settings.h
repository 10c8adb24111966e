#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>

namespace async {

// Every host has two channels; every peer is pinged every 2 s.
constexpr std::size_t kEnetChannels = 2;

// The peer times out after `timeout` ms at the least; at the most after ENet's own 30 s, unless
// the time-out is longer.
inline void set_peer_timing(ENetPeer* peer, uint32_t timeout) {
    constexpr uint32_t kEnetDefaultMaximumTimeoutMs = 30000;
    constexpr enet_uint32 kPingIntervalMs = 2000;
    enet_peer_timeout(peer, 0, timeout, timeout > kEnetDefaultMaximumTimeoutMs ? timeout : 0);
    enet_peer_ping_interval(peer, kPingIntervalMs);
}

}  // namespace async
