#pragma once

#include <Python.h>

#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zorodero/net/arq/arq_listen_connection.h"
#include "zorodero/proto/service_registry.h"

namespace async {

// An ARQ connection whose messages feed the RPC service of its bound handler: the client side
// of the handshake (sync_1, sync_3, resent every 500 ms until the server's keep-alive or the
// connect time-out), or a server's peer. Its close reaches the service on the main thread.
class async_arq_connection : public arq_listen_connection {
public:
    explicit async_arq_connection(boost::asio::io_context& io, uint32_t number = 0);
    ~async_arq_connection() override;

    // Main thread: a host that is no IP address raises std::invalid_argument here; the handshake
    // runs on the strand. Nothing once connected or closed, with an empty host or port 0.
    void connect(const std::string& host, uint32_t port);
    bool set_handler(PyObject* handlerObject);
    // Main thread: WARNING and nothing sent until the handshake completed.
    void async_write(std::string_view data, bool reliable, uint8_t channel);
    void disconnect();
    std::string get_remote_address_str();
    void display_arq();

    void start() override;
    bool connected() const { return connected_.load(); }
    std::shared_ptr<service> bound_service() const { return service_.current(); }
    uint32_t timeout() const { return connectTimeout_.load(); }
    void set_timeout(uint32_t seconds) { connectTimeout_.store(seconds); }

protected:
    void post_close_notification() override;
    virtual void mark_close_flag();
    // Main thread: tells the service whether the connection had been established, leaves the registry.
    void finish_close();
    bool on_message(const uint8_t* data, std::size_t length) override;
    bool holds_messages() const override { return service_.holds_input(); }
    void resume_input() override;
    void on_socket_closed() override { checkTimer_.cancel(); }

private:
    void do_connect(const boost::asio::ip::udp::endpoint& remote, const std::string& host, uint32_t port);
    void send_sync_1();
    void handle_connect_1(const boost::system::error_code& error, std::size_t bytes);
    void handle_connect_2(const boost::system::error_code& error, std::size_t bytes);
    void start_check_timer();
    void on_check_connect_timer(const boost::system::error_code& error);

    std::atomic<bool> connected_{false};
    uint32_t port_ = 0;
    std::string host_;
    service_binding service_;
    std::atomic<uint32_t> connectTimeout_{5};
    uint32_t checkCount_ = 0;
    boost::asio::steady_timer checkTimer_;
    uint8_t handshakeState_ = 4;
    std::vector<uint8_t> savedSync3_;
};

}  // namespace async
