#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "zorodero/http/http_exchange.h"
#include "zorodero/http/idle_pool.h"
#include "zorodero/net/tcp/async_connection.h"

namespace async::http {

// One HTTP/1.1 request at a time over plain TCP: connects, writes the request, parses the reply and
// reports the outcome once to its handler; a kept-alive reply hands the connection to the manager's
// pool for the next request to the same host and port. Made by the manager and held by shared
// pointers; every pending operation holds one. Handlers run on its strand.
class http_client : public async_connection {
public:
    // Method "POST" until the manager sets the request's own; a body goes out with POST and PUT only.
    http_client(boost::asio::io_context& io, std::weak_ptr<idle_pool<http_client>> pool, const std::string& host,
                uint16_t port, const std::string& path, const std::string& headers, const std::string& content_type,
                const std::string& body, std::chrono::milliseconds timeout, reply_handler handler);
    ~http_client() override;

    // Any thread, once, after the method and keep-alive are set: connects and arms the deadline.
    void start() override;
    // Any thread: the next request on this pooled connection, just taken out of the pool.
    void reuse(std::string method, const std::string& path, const std::string& headers, const std::string& content_type,
               const std::string& body, std::chrono::milliseconds timeout, reply_handler handler);
    void set_method(std::string method) { exchange_.method = std::move(method); }
    void set_keep_alive(bool keepAlive) { exchange_.keep_alive = keepAlive; }
    const std::string& host() const { return exchange_.host; }
    uint16_t port() const { return exchange_.port; }

protected:
    void handle_read(const boost::system::error_code& error, std::size_t bytes) override;
    void handle_write(const boost::system::error_code& error) override;
    void on_connected() override;
    void on_resolve_failed() override;
    void on_connect_failed() override;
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

    std::shared_ptr<http_client> self();
    void arm_timer();
    void send_request();

    std::weak_ptr<idle_pool<http_client>> pool_;
    http_exchange exchange_;
};

}  // namespace async::http
