#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <memory>

namespace async {

// A send or disconnect a connection asks of the server's host thread, for the peer its
// connection numbered `index` owned when it asked.
struct udp_command {
    enum : uint32_t { send = 1, disconnect = 2 };
    udp_command() = default;
    // A packet still held was never sent.
    ~udp_command() {
        if (packet != nullptr) {
            enet_packet_destroy(packet);
        }
    }
    udp_command(const udp_command&) = delete;
    udp_command& operator=(const udp_command&) = delete;

    uint32_t kind = send;
    ENetPeer* peer = nullptr;
    ENetPacket* packet = nullptr;
    uint32_t index = 0;
    uint8_t channel = 0;
};

// Many producers, the host thread consumes. Commands left at destruction are freed with their
// packets. Each push also makes the wake descriptor readable, so that the host thread, waiting on
// it beside its socket, sends at once rather than after its idle wait.
class udp_command_queue {
public:
    udp_command_queue();
    ~udp_command_queue();
    udp_command_queue(const udp_command_queue&) = delete;
    udp_command_queue& operator=(const udp_command_queue&) = delete;

    // False (and the packet freed) when no node can be allocated.
    bool push(std::unique_ptr<udp_command> command);
    std::unique_ptr<udp_command> pop();

    // Readable from a push until the next clear; -1 when none could be had (the host thread then
    // finds the commands after its idle wait).
    int wake_descriptor() const { return wake_; }
    void clear_wake();

private:
    struct queue;
    std::unique_ptr<queue> queue_;
    int wake_ = -1;
};

}  // namespace async
