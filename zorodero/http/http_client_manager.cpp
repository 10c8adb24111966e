#include "zorodero/http/http_client_manager.h"

#include "zorodero/http/http_client.h"
#include "zorodero/http/https_client.h"
#include "zorodero/io/io_manager.h"

namespace async::http {

namespace {

// Reuses a pooled connection of the key when the request keeps alive, else starts a new one.
template <typename Client, typename Make>
void start_request(idle_pool<Client>& idle, const std::string& host, uint16_t port, const std::string& path,
                   const std::string& headers, const std::string& content_type, const std::string& body,
                   std::chrono::milliseconds timeout, reply_handler handler, bool keep_alive, std::string method,
                   Make make) {
    if (keep_alive) {
        if (auto pooled = idle.take(host, port)) {
            pooled->reuse(std::move(method), path, headers, content_type, body, timeout, std::move(handler));
            return;
        }
    }
    std::shared_ptr<Client> client = make(std::move(handler));
    client->set_method(std::move(method));
    client->set_keep_alive(keep_alive);
    client->start();
}

}  // namespace

http_client_manager& http_client_manager::instance() {
    static http_client_manager manager(io_manager::instance().get_io_service());
    return manager;
}

http_client_manager::http_client_manager(boost::asio::io_context& io, pool::clock_function now)
    : io_(io),
      ssl_context_(boost::asio::ssl::context::tls_client),
      idle_clients_(std::make_shared<pool>(now)),
      idle_ssl_clients_(std::make_shared<ssl_pool>(now)) {
    ssl_context_.set_verify_mode(boost::asio::ssl::verify_peer);
    ssl_context_.set_default_verify_paths();
}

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
    start_request(*idle_clients_, host, port, path, headers, content_type, body, timeout, std::move(handler),
                  keep_alive, std::move(method), [&](reply_handler h) {
                      return std::make_shared<http_client>(io_, idle_clients_, host, port, path, headers, content_type,
                                                           body, timeout, std::move(h));
                  });
}

void http_client_manager::ssl_request(const std::string& host, uint16_t port, const std::string& path,
                                      const std::string& headers, std::chrono::milliseconds timeout,
                                      reply_handler handler, bool keep_alive, std::string method) {
    ssl_request_with_body(host, port, path, headers, {}, {}, timeout, std::move(handler), keep_alive,
                          std::move(method));
}

void http_client_manager::ssl_request_with_body(const std::string& host, uint16_t port, const std::string& path,
                                                const std::string& headers, const std::string& content_type,
                                                const std::string& body, std::chrono::milliseconds timeout,
                                                reply_handler handler, bool keep_alive, std::string method) {
    start_request(*idle_ssl_clients_, host, port, path, headers, content_type, body, timeout, std::move(handler),
                  keep_alive, std::move(method), [&](reply_handler h) {
                      return std::make_shared<https_client>(io_, ssl_context_, idle_ssl_clients_, host, port, path,
                                                            headers, content_type, body, timeout, std::move(h));
                  });
}

}  // namespace async::http
