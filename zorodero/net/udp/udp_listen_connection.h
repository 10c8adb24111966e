#pragma once

#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "zorodero/net/connection.h"

namespace async {

class udp_command_queue;

// One ENet peer's connection. A server's peer is served by the server's host thread: sends and
// disconnects travel there as commands; a client's peer is used on the connection's strand only.
// While tied, the peer's user data holds a shared pointer to the connection.
class udp_listen_connection : public connection {
public:
    explicit udp_listen_connection(boost::asio::io_context& io);
    ~udp_listen_connection() override;

    void start() override {}
    bool close() override;
    void do_async_write_data(send_buffer buffer, bool reliable, uint8_t channel) override;
    void do_async_write_data(send_buffer buffer) override;
    void do_disconnect() override;
    // Cached when the peer is tied, so any thread may ask.
    std::string remote_addr() override;
    uint16_t remote_port() override;
    std::string local_addr() override { return {}; }
    uint16_t local_port() override { return 0; }

    // The thread that owns the peer's host: unties a tied peer (resetting it) and ties the new one.
    void set_peer(ENetPeer* peer);
    void set_command_queue(std::shared_ptr<udp_command_queue> commands) { commands_ = std::move(commands); }
    uint32_t peer_index() const { return peerIndex_.load(); }
    void set_peer_index(uint32_t index) { peerIndex_.store(index); }
    // The connection tied to the peer, or null.
    static std::shared_ptr<udp_listen_connection> of_peer(const ENetPeer* peer);

    // The host thread: the peer is gone; the connection closes.
    virtual void detach_peer();
    // The host thread: one packet ENet delivered for the peer, which the call owns.
    virtual void handle_packet(const ENetEvent& event);

    // Stored for scripts; ENet queues the packets itself, so nothing here counts against it.
    uint32_t send_limit() const { return sendLimit_.load(); }
    void set_send_limit(uint32_t limit) { sendLimit_.store(limit); }

protected:
    // Runs once on the strand after the close, when the peer has been asked to disconnect.
    virtual void on_closed();
    // Strand: asks for the peer's graceful disconnect.
    virtual void disconnect_peer();
    ENetPeer* peer() const { return peer_.load(); }
    bool disconnect_requested() const { return disconnectRequested_.load(); }

private:
    std::atomic<bool> disconnectRequested_{false};
    std::atomic<uint32_t> sendLimit_{0};
    std::atomic<uint32_t> peerIndex_{0};
    std::atomic<ENetPeer*> peer_{nullptr};
    std::shared_ptr<udp_command_queue> commands_;
    mutable std::mutex addressMutex_;
    std::string remoteAddr_;
    uint16_t remotePort_ = 0;
};

}  // namespace async
