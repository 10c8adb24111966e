#include "zorodero/net/ssl_connect_connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/connection_strand.h"

namespace async::common {

namespace {

std::shared_ptr<ssl_connect_connection> self_of(ssl_connect_connection* link) {
    return std::static_pointer_cast<ssl_connect_connection>(link->shared_from_this());
}

}  // namespace

ssl_connect_connection::ssl_connect_connection(boost::asio::io_context& io, boost::asio::ssl::context& context)
    : ssl_listen_connection(io, context), resolver_(io) {}

ssl_connect_connection::~ssl_connect_connection() = default;

void ssl_connect_connection::start() {
    using boost::asio::ip::tcp;
    const query target = make_query();
    auto self = self_of(this);
    // Posted, so that the resolver is only ever touched on the strand.
    boost::asio::post(strand(), [self, target] {
        self->resolver_.async_resolve(
            target.host, target.service, tcp::resolver::address_configured,
            boost::asio::bind_executor(self->strand(), [self](const boost::system::error_code& error,
                                                              const tcp::resolver::results_type& results) {
                endpoints found;
                for (const auto& entry : results) {
                    found.push_back(entry.endpoint());
                }
                self->handle_resolve(error, std::move(found));
            }));
    });
}

void ssl_connect_connection::handle_resolve(const boost::system::error_code& error, endpoints found) {
    if (is_closed()) {
        return;
    }
    if (error || found.empty()) {
        on_resolve_error();
        close();
        return;
    }
    connect_next(std::make_shared<endpoints>(std::move(found)), 0);
}

void ssl_connect_connection::connect_next(std::shared_ptr<endpoints> found, std::size_t next) {
    auto self = self_of(this);
    const auto endpoint = (*found)[next];
    stream().lowest_layer().async_connect(
        endpoint, boost::asio::bind_executor(strand(), [self, found, next](const boost::system::error_code& error) {
            self->handle_connect(error, found, next + 1);
        }));
}

void ssl_connect_connection::handle_connect(const boost::system::error_code& error, std::shared_ptr<endpoints> found,
                                            std::size_t next) {
    if (is_closed()) {
        return;
    }
    if (!error) {
        set_socket_options();
        remember_endpoints();
        on_connected();
        start_handshake(boost::asio::ssl::stream_base::client);
        return;
    }
    if (next < found->size()) {
        close_socket();
        connect_next(std::move(found), next);
        return;
    }
    on_connect_error();
    close();
}

void ssl_connect_connection::set_socket_options() {
    boost::system::error_code ignored;
    stream().lowest_layer().set_option(boost::asio::socket_base::keep_alive(true), ignored);
    stream().lowest_layer().set_option(boost::asio::ip::tcp::no_delay(true), ignored);
}

void ssl_connect_connection::on_resolve_error() {
    ZORODERO_LOG("ERROR") << "async::common::ssl_connect_connection::on_resolve_error"
                          << " " << static_cast<const void*>(this);
}

void ssl_connect_connection::on_connect_error() {
    ZORODERO_LOG("ERROR") << "async::common::ssl_connect_connection::on_connect_error"
                          << " " << static_cast<const void*>(this);
}

}  // namespace async::common
