#pragma once

#include <string>
#include <vector>

#include "zorodero/net/ssl_listen_connection.h"

namespace async::common {

// The client side of a TLS connection: resolves the host its subclass names, connects to each
// resolved address in turn until one accepts, sets keep-alive and no-delay, and runs the client
// handshake. Each failure calls its hook, then closes.
class ssl_connect_connection : public ssl_listen_connection {
public:
    struct query {
        std::string host;
        std::string service;
    };

    ssl_connect_connection(boost::asio::io_context& io, boost::asio::ssl::context& context);
    ~ssl_connect_connection() override;

    // Any thread: resolves make_query()'s host and service (address families configured on the
    // machine only) and connects.
    void start() override;

protected:
    virtual query make_query() const = 0;
    // The TCP connection stands; the handshake follows.
    virtual void on_connected() = 0;
    virtual void on_resolve_error();
    virtual void on_connect_error();

private:
    using endpoints = std::vector<boost::asio::ip::tcp::endpoint>;
    void handle_resolve(const boost::system::error_code& error, endpoints found);
    void connect_next(std::shared_ptr<endpoints> found, std::size_t next);
    void handle_connect(const boost::system::error_code& error, std::shared_ptr<endpoints> found, std::size_t next);
    void set_socket_options();

    boost::asio::ip::tcp::resolver resolver_;
};

}  // namespace async::common
