#pragma once

#include <boost/asio/ssl/context.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "zorodero/http/http_exchange.h"
#include "zorodero/http/idle_pool.h"

namespace async::http {

class http_client;
class https_client;

// Where every HTTP and HTTPS request of the scripts starts: it makes the client connections on
// the networking library's loop, owns the TLS context they share (peer verification against the
// default trust store, which SSL_CERT_FILE and SSL_CERT_DIR may point elsewhere), and keeps the
// pools of idle kept-alive connections. It holds no busy connection. One per process (instance);
// tests make their own on a loop of theirs.
class http_client_manager {
public:
    using pool = idle_pool<http_client>;
    using ssl_pool = idle_pool<https_client>;

    // Made on first use, on the I/O manager's loop. A TLS context OpenSSL cannot make leaves by
    // boost::system::system_error, and the next call tries again.
    static http_client_manager& instance();

    // Tests give the pools a clock they move.
    explicit http_client_manager(boost::asio::io_context& io,
                                 pool::clock_function now = std::chrono::steady_clock::now);
    virtual ~http_client_manager();
    http_client_manager(const http_client_manager&) = delete;
    http_client_manager& operator=(const http_client_manager&) = delete;

    // Any thread. A keep-alive request first takes a pooled connection to the same host and port;
    // otherwise a new one connects. Every outcome reaches `handler`, once, on an I/O thread.
    void request(const std::string& host, uint16_t port, const std::string& path, const std::string& headers,
                 std::chrono::milliseconds timeout, reply_handler handler, bool keep_alive, std::string method);
    void request_with_body(const std::string& host, uint16_t port, const std::string& path, const std::string& headers,
                           const std::string& content_type, const std::string& body, std::chrono::milliseconds timeout,
                           reply_handler handler, bool keep_alive, std::string method);
    void ssl_request(const std::string& host, uint16_t port, const std::string& path, const std::string& headers,
                     std::chrono::milliseconds timeout, reply_handler handler, bool keep_alive, std::string method);
    void ssl_request_with_body(const std::string& host, uint16_t port, const std::string& path,
                               const std::string& headers, const std::string& content_type, const std::string& body,
                               std::chrono::milliseconds timeout, reply_handler handler, bool keep_alive,
                               std::string method);

    std::size_t idle_count() const { return idle_clients_->size(); }

private:
    boost::asio::io_context& io_;
    boost::asio::ssl::context ssl_context_;
    // The connections put themselves in after a kept-alive reply and take themselves out when
    // their idle read fails.
    std::shared_ptr<pool> idle_clients_;
    std::shared_ptr<ssl_pool> idle_ssl_clients_;
};

}  // namespace async::http
