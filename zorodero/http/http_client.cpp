#include "zorodero/http/http_client.h"

#include <boost/asio/post.hpp>

#include "zorodero/http/client_requests.h"
#include "zorodero/http/read_outcome.h"
#include "zorodero/net/connection_strand.h"

namespace async::http {

http_client::http_client(boost::asio::io_context& io, std::weak_ptr<idle_pool<http_client>> pool,
                         const std::string& host, uint16_t port, const std::string& path, const std::string& headers,
                         const std::string& content_type, const std::string& body, std::chrono::milliseconds timeout,
                         reply_handler handler)
    : async_connection(io),
      pool_(std::move(pool)),
      exchange_(io, host, port, path, headers, content_type, body, timeout, std::move(handler), "POST") {}

http_client::~http_client() = default;

std::shared_ptr<http_client> http_client::self() { return std::static_pointer_cast<http_client>(shared_from_this()); }

void http_client::start() {
    auto client = self();
    boost::asio::post(strand(), [client] { client->arm_timer(); });
    connect(exchange_.host, exchange_.port);
}

void http_client::reuse(std::string method, const std::string& path, const std::string& headers,
                        const std::string& content_type, const std::string& body, std::chrono::milliseconds timeout,
                        reply_handler handler) {
    reuse_for_request(*this, std::move(method), path, headers, content_type, body, timeout, std::move(handler));
}

void http_client::arm_timer() { arm_request_deadline(*this); }

void http_client::send_request() { async_write_data(exchange_.request_bytes()); }

void http_client::on_connected() {
    async_connection::on_connected();
    send_request();
}

void http_client::on_resolve_failed() { exchange_.notify(http_err_resolve); }

void http_client::on_connect_failed() { exchange_.notify(http_err_connect); }

void http_client::handle_write(const boost::system::error_code& error) {
    if (error && !is_closed()) {
        exchange_.notify(http_err_write);
    }
    async_connection::handle_write(error);
}

void http_client::handle_read(const boost::system::error_code& error, std::size_t bytes) {
    add_read_bytes(static_cast<uint32_t>(bytes));
    const auto* data = reinterpret_cast<const char*>(read_data());
    apply_read_outcome(*this, exchange_.on_read(error, data, bytes, "async::http::http_client::handle_connected_read"),
                       pool_);
}

void http_client::on_closed() {
    exchange_.cancel_timer();
    // Reported requests have no handler left; this one ends here for good.
    exchange_.notify(http_err_read);
    remove_from_manager();
}

}  // namespace async::http
