#pragma once

#include <Python.h>

#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "zorodero/proto/service_registry.h"
#include "zorodero/net/udp/udp_listen_connection.h"

namespace async {

// An ENet connection whose packets feed the RPC service of its bound handler: a client with an
// ENet host of its own, serviced on its strand, or a server's peer handed to it by the server.
// Its close reaches the service on the main thread.
class async_udp_connection : public udp_listen_connection {
public:
    explicit async_udp_connection(boost::asio::io_context& io);
    ~async_udp_connection() override;

    // Main thread: connects on the strand; nothing with an empty host, port 0 or once connected.
    void connect(const std::string& host, uint32_t port);
    bool set_handler(PyObject* handlerObject);
    void async_write(std::string_view data, bool reliable, uint8_t channel);
    void disconnect();

    void start() override;
    void handle_packet(const ENetEvent& event) override;
    // Strand: a client's packet leaves at once, not at the next service pass.
    void do_async_write_data(send_buffer buffer, bool reliable, uint8_t channel) override;
    using udp_listen_connection::do_async_write_data;
    bool connected() const { return connected_.load(); }
    std::shared_ptr<service> bound_service() const { return service_.current(); }
    uint32_t timeout_ms() const { return timeoutMs_.load(); }
    void set_timeout_ms(uint32_t timeout) { timeoutMs_.store(timeout); }

protected:
    void on_closed() override { post_close_notification(); }
    // Packets go on arriving while the service holds input: they wait behind it in the channel.
    void resume_input() override;
    // Strand: a client flushes its disconnect, then destroys its host.
    void disconnect_peer() override;
    virtual void post_close_notification();
    virtual void mark_close_flag();
    // Main thread: tells the service whether the connection had been established, leaves the registry.
    void finish_close();
    // A packet arrived while no service is bound; it is freed after the call.
    virtual void handle_unserved_packet() {}

private:
    void do_connect(const std::string& host, uint32_t port);
    // Strand: one non-blocking pass over the client's host, then the next after the poll interval.
    void service_host();
    void handle_client_event(const ENetEvent& event);

    boost::asio::steady_timer timer_;
    std::atomic<uint32_t> timeoutMs_{10000};
    std::atomic<bool> connected_{false};
    uint32_t port_ = 0;
    std::string host_;
    ENetHost* client_ = nullptr;
    std::chrono::steady_clock::time_point connectDeadline_;
    service_binding service_;
};

}  // namespace async
