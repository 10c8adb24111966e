#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "zorodero/http/http_exchange.h"
#include "zorodero/http/idle_pool.h"
#include "zorodero/net/ssl_connect_connection.h"

namespace async::http {

// The twin of http_client over TLS: the same request, reply, deadline and pool, on a connection
// that checks the server's certificate chain (the manager's context) and that the certificate
// names `host`, and that names `host` to the server (SNI) when it is a name.
class https_client : public common::ssl_connect_connection {
public:
    https_client(boost::asio::io_context& io, boost::asio::ssl::context& context,
                 std::weak_ptr<idle_pool<https_client>> pool, const std::string& host, uint16_t port,
                 const std::string& path, const std::string& headers, const std::string& content_type,
                 const std::string& body, std::chrono::milliseconds timeout, reply_handler handler);
    ~https_client() override;

    // Any thread, once: sets the name checks, resolves, connects, shakes hands; arms the deadline.
    void start() override;
    // Any thread: the next request on this pooled connection, just taken out of the pool.
    void reuse(std::string method, const std::string& path, const std::string& headers, const std::string& content_type,
               const std::string& body, std::chrono::milliseconds timeout, reply_handler handler);
    void set_method(std::string method) { exchange_.method = std::move(method); }
    void set_keep_alive(bool keepAlive) { exchange_.keep_alive = keepAlive; }
    const std::string& host() const { return exchange_.host; }
    uint16_t port() const { return exchange_.port; }

protected:
    query make_query() const override;
    void on_connected() override {}
    void on_resolve_error() override;
    void on_connect_error() override;
    void on_handshake_done() override;
    void on_handshake_error() override;
    void handle_read(const boost::system::error_code& error, std::size_t bytes) override;
    void handle_write(const boost::system::error_code& error) override;
    void on_closed() override;

private:
    template <typename Client>
    friend void arm_request_deadline(Client& client);
    template <typename Client>
    friend void reuse_for_request(Client& client, std::string method, const std::string& path,
                                  const std::string& headers, const std::string& content_type, const std::string& body,
                                  std::chrono::milliseconds timeout, reply_handler handler);
    template <typename Client>
    friend void apply_read_outcome(Client& client, http_exchange::next next,
                                   const std::weak_ptr<idle_pool<Client>>& pool);

    std::shared_ptr<https_client> self();
    void arm_timer();
    void send_request();

    std::weak_ptr<idle_pool<https_client>> pool_;
    http_exchange exchange_;
};

}  // namespace async::http
