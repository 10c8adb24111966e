#include "zorodero/http/https_client.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>

#include <openssl/ssl.h>

#include "zorodero/http/client_requests.h"
#include "zorodero/http/read_outcome.h"
#include "zorodero/net/connection_strand.h"

namespace async::http {

https_client::https_client(boost::asio::io_context& io, boost::asio::ssl::context& context,
                           std::weak_ptr<idle_pool<https_client>> pool, const std::string& host, uint16_t port,
                           const std::string& path, const std::string& headers, const std::string& content_type,
                           const std::string& body, std::chrono::milliseconds timeout, reply_handler handler)
    : ssl_connect_connection(io, context),
      pool_(std::move(pool)),
      exchange_(io, host, port, path, headers, content_type, body, timeout, std::move(handler), "POST") {}

https_client::~https_client() = default;

std::shared_ptr<https_client> https_client::self() {
    return std::static_pointer_cast<https_client>(shared_from_this());
}

void https_client::start() {
    // The chain is the context's check; the name is this connection's.
    stream().set_verify_callback(boost::asio::ssl::host_name_verification(exchange_.host));
    boost::system::error_code notAnAddress;
    boost::asio::ip::make_address(exchange_.host, notAnAddress);
    if (notAnAddress) {
        SSL_set_tlsext_host_name(stream().native_handle(), exchange_.host.c_str());
    }
    auto client = self();
    boost::asio::post(strand(), [client] { client->arm_timer(); });
    add_to_manager();
    ssl_connect_connection::start();
}

void https_client::reuse(std::string method, const std::string& path, const std::string& headers,
                         const std::string& content_type, const std::string& body, std::chrono::milliseconds timeout,
                         reply_handler handler) {
    reuse_for_request(*this, std::move(method), path, headers, content_type, body, timeout, std::move(handler));
}

void https_client::arm_timer() { arm_request_deadline(*this); }

void https_client::send_request() { async_write_data(exchange_.request_bytes(), true, 0); }

https_client::query https_client::make_query() const { return {exchange_.host, std::to_string(exchange_.port)}; }

void https_client::on_resolve_error() { exchange_.notify(http_err_resolve); }

void https_client::on_connect_error() { exchange_.notify(http_err_connect); }

void https_client::on_handshake_done() { send_request(); }

void https_client::on_handshake_error() { exchange_.notify(http_err_handshake); }

void https_client::handle_write(const boost::system::error_code& error) {
    if (error && !is_closed()) {
        exchange_.notify(http_err_write);
    }
    ssl_connect_connection::handle_write(error);
}

void https_client::handle_read(const boost::system::error_code& error, std::size_t bytes) {
    add_read_bytes(static_cast<uint32_t>(bytes));
    apply_read_outcome(*this, exchange_.on_read(error, read_data(), bytes, "async::http::https_client::handle_read"),
                       pool_);
}

void https_client::on_closed() {
    exchange_.cancel_timer();
    exchange_.notify(http_err_read);
    remove_from_manager();
}

}  // namespace async::http
