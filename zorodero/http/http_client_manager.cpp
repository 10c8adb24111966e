#include "zorodero/http/http_client_manager.h"

#include "zorodero/http/http_client.h"
#include "zorodero/io/io_manager.h"

namespace async::http {

http_client_manager& http_client_manager::instance() {
    static http_client_manager manager(io_manager::instance().get_io_service());
    return manager;
}

http_client_manager::http_client_manager(boost::asio::io_context& io, pool::clock_function now)
    : io_(io), idle_clients_(std::make_shared<pool>(std::move(now))) {}

http_client_manager::~http_client_manager() = default;

void http_client_manager::request(const std::string& host, uint16_t port, const std::string& path,
                                  const std::string& headers, std::chrono::milliseconds timeout, reply_handler handler,
                                  bool keep_alive, std::string method) {
    request_with_body(host, port, path, headers, {}, {}, timeout, std::move(handler), keep_alive, std::move(method));
}

void http_client_manager::request_with_body(const std::string& host, uint16_t port, const std::string& path,
                                            const std::string& headers, const std::string& content_type,
                                            const std::string& body, std::chrono::milliseconds timeout,
                                            reply_handler handler, bool keep_alive, std::string method) {
    if (keep_alive) {
        if (auto pooled = get_idle_client(host, port)) {
            pooled->reuse(std::move(method), path, headers, content_type, body, timeout, std::move(handler));
            return;
        }
    }
    auto client = std::make_shared<http_client>(io_, idle_clients_, host, port, path, headers, content_type, body,
                                                timeout, std::move(handler));
    client->set_method(std::move(method));
    client->set_keep_alive(keep_alive);
    client->start();
}

std::shared_ptr<http_client> http_client_manager::get_idle_client(const std::string& host, uint16_t port) {
    return idle_clients_->take(host, port);
}

}  // namespace async::http
