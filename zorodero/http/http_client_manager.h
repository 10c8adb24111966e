#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "zorodero/http/http_exchange.h"
#include "zorodero/http/idle_pool.h"

namespace boost::asio {
class io_context;
}

namespace async::http {

class http_client;

// Where every HTTP request of the scripts starts: it makes the client connections on the
// networking library's loop and keeps the pools of idle kept-alive ones. It holds no busy
// connection. One per process (instance); tests make their own on a loop of theirs.
class http_client_manager {
public:
    using clock_function = std::function<std::chrono::steady_clock::time_point()>;

    // Made on first use, on the I/O manager's loop.
    static http_client_manager& instance();

    explicit http_client_manager(boost::asio::io_context& io);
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

    std::shared_ptr<http_client> get_idle_client(const std::string& host, uint16_t port);
    // The connection's strand, after a kept-alive reply and after its idle read failed.
    void put_idle_client(std::shared_ptr<http_client> client);
    void remove_idle_client(const http_client* client);
    std::size_t idle_count() const;

    // Tests move the pool's clock.
    void set_clock(clock_function now) { now_ = std::move(now); }

private:
    boost::asio::io_context& io_;
    clock_function now_;
    idle_pool<http_client> idle_clients_;
};

}  // namespace async::http
