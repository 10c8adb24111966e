#pragma once

#include <Python.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zorodero/net/tcp_listen_connection.h"
#include "zorodero/proto/service_registry.h"

namespace async {

// A TCP connection whose received bytes feed the RPC service of its bound handler. Connects out
// to a host and port, trying each resolved address in turn; an accepted peer starts it instead.
// Its close reaches the service on the main thread.
class async_connection : public tcp_listen_connection {
public:
    using endpoints = std::vector<boost::asio::ip::tcp::endpoint>;

    explicit async_connection(boost::asio::io_context& io);
    ~async_connection() override;

    // Main thread: stores host and port and starts resolving, unless the connection was closed.
    void connect(const std::string& host, uint32_t port);
    // Main thread: binds the handler object to a new service of its type; false when none is made.
    bool set_handler(PyObject* handlerObject);
    // Opens the socket (IPv4 unless asked) when it is not open, and sets reuse-address, keep-alive
    // and no-delay; false with an ERROR line when an option fails.
    bool setsockopt(bool useIpv6);
    void async_write(std::string_view data);
    // The graceful disconnect, through the service when one is bound.
    void disconnect();

    void start() override;
    bool connected() const { return connected_.load(); }
    std::shared_ptr<service> bound_service() const { return service_.current(); }
    const std::string& host() const { return host_; }
    uint32_t port() const { return port_; }

protected:
    // Resolves host and port; the completion reaches handle_resolve on the strand.
    virtual void start_resolve();
    void handle_resolve(const boost::system::error_code& error, endpoints found);
    void on_closed() override;
    void handle_read(const boost::system::error_code& error, std::size_t bytes) override;
    // Reads again once the service goes on with what it held.
    void resume_input() override;
    // A compressed or enciphered frame left out would break the peer's stream: the connection ends.
    void on_send_limit_drop(uint64_t limit) override;
    // Bytes read while no service is bound.
    virtual void handle_unserved_data(const boost::system::error_code& error, std::size_t bytes) {}
    // Queues finish_close for the main thread.
    virtual void post_close_notification();
    virtual void mark_close_flag();
    // Main thread: tells the service whether the connection had been established, leaves the registry.
    void finish_close();
    // I/O thread: the socket is connected and its options set; the first read follows.
    virtual void on_connected() { mark_close_flag(); }
    virtual void on_resolve_failed() {}
    virtual void on_connect_failed() {}

private:
    // Strand: after the service took received or held input, or failed to.
    void read_on(bool fed);
    void connect_next(std::shared_ptr<endpoints> found, std::size_t next);
    void handle_connect(const boost::system::error_code& error, std::shared_ptr<endpoints> found, std::size_t next);

    uint32_t port_ = 0;
    std::string host_;
    std::atomic<bool> connected_{false};
    // Strand: no read is armed while the service holds input.
    bool readPaused_ = false;
    service_binding service_;
};

}  // namespace async
