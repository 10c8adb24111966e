#pragma once

#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "zorodero/net/server.h"

namespace async {

class udp_command_queue;
class udp_listen_connection;

// Listens for ENet peers. A thread of its own services the host: it gives each connecting peer
// the pending connection, hands packets and disconnects to the peers' connections, and carries
// out the sends and disconnects the connections queue. No other thread calls the host. A queued
// command wakes the thread from its idle wait.
class udp_server : public server {
public:
    static constexpr uint32_t kDefaultTimeoutMs = 10000;

    explicit udp_server(boost::asio::io_context& io);
    ~udp_server() override;

    // Ignored once started or stopped; the host and port stored last are refused again.
    void bind(const std::string& host, uint32_t port);
    void listen();
    void start() override;
    // Joins the host thread (with the interpreter lock released), closes the peers' connections,
    // destroys the host and frees the commands still queued.
    void stop() override;

    uint32_t max_peer() const { return maxPeers_.load(); }
    void set_max_peer(uint32_t peers) { maxPeers_.store(peers); }
    uint32_t timeout_ms() const { return timeoutMs_.load(); }
    void set_timeout_ms(uint32_t timeout) { timeoutMs_.store(timeout); }

protected:
    // Prepares the connection the next peer is given; runs on the host thread for each connect.
    virtual void reset_connection();
    void set_pending(std::shared_ptr<udp_listen_connection> pending);

private:
    void handle_start_server();
    void service_loop();
    // The idle wait: up to the service wait, less when the socket or the command queue wakes it.
    void wait_for_work();
    void run_commands();
    void take_peer(ENetPeer* peer);
    void close_host();

    std::atomic<uint32_t> maxPeers_{2048};
    uint32_t port_ = 0;
    uint32_t nextIndex_ = 1;
    std::atomic<uint32_t> timeoutMs_{kDefaultTimeoutMs};
    std::string host_;
    ENetAddress address_{};
    ENetHost* enetHost_ = nullptr;
    std::thread thread_;
    std::mutex threadMutex_;
    std::shared_ptr<udp_command_queue> commands_;
    mutable std::mutex pendingMutex_;
    std::shared_ptr<udp_listen_connection> pending_;
};

}  // namespace async
