#include "zorodero/net/ssl_listen_connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/connection_strand.h"

namespace async::common {

namespace {

std::shared_ptr<ssl_listen_connection> self_of(ssl_listen_connection* link) {
    return std::static_pointer_cast<ssl_listen_connection>(link->shared_from_this());
}

}  // namespace

ssl_listen_connection::ssl_listen_connection(boost::asio::io_context& io, boost::asio::ssl::context& context)
    : connection(io), stream_(io, context), readBuffer_(read_buffer_size, 0) {}

ssl_listen_connection::~ssl_listen_connection() = default;

void ssl_listen_connection::start_handshake(boost::asio::ssl::stream_base::handshake_type side) {
    auto self = self_of(this);
    stream_.async_handshake(side, boost::asio::bind_executor(strand(), [self](const boost::system::error_code& error) {
                                self->handle_handshake(error);
                            }));
}

void ssl_listen_connection::handle_handshake(const boost::system::error_code& error) {
    if (is_closed()) {
        return;
    }
    if (error) {
        on_handshake_error();
        close();
        return;
    }
    on_handshake_done();
    arm_read();
}

void ssl_listen_connection::on_handshake_error() {
    ZORODERO_LOG("ERROR") << "async::common::ssl_listen_connection::on_handshake_error"
                          << " " << static_cast<const void*>(this);
}

void ssl_listen_connection::arm_read() {
    if (is_closed()) {
        return;
    }
    auto self = self_of(this);
    stream_.async_read_some(
        boost::asio::buffer(readBuffer_),
        boost::asio::bind_executor(strand(), [self](const boost::system::error_code& error, std::size_t bytes) {
            self->handle_read(error, bytes);
        }));
}

bool ssl_listen_connection::close() {
    if (!mark_closed()) {
        return false;
    }
    auto self = self_of(this);
    boost::asio::post(strand(), [self] { self->do_close(); });
    return true;
}

void ssl_listen_connection::do_close() {
    close_socket();
    on_closed();
}

void ssl_listen_connection::close_socket() {
    {
        const std::lock_guard lock(endpointMutex_);
        remote_ = {};
        local_ = {};
    }
    // Whatever the close reports, the descriptor is released and the I/O thread goes on.
    boost::system::error_code ignored;
    stream_.lowest_layer().close(ignored);
}

void ssl_listen_connection::do_async_write_data(send_buffer buffer, bool, uint8_t) {
    do_async_write_data(std::move(buffer));
}

void ssl_listen_connection::do_async_write_data(send_buffer buffer) {
    if (is_closed() || buffer == nullptr) {
        return;
    }
    queuedBytes_ += static_cast<uint32_t>(buffer->size());
    queue_.push_back(std::move(buffer));
    if (!writing_) {
        start_write();
    }
}

void ssl_listen_connection::start_write() {
    writing_ = true;
    const send_buffer& front = queue_.front();
    const auto size = static_cast<uint32_t>(front->size());
    queuedBytes_ -= size;
    add_write_bytes(size);
    auto self = self_of(this);
    boost::asio::async_write(stream_, front->data(),
                             boost::asio::bind_executor(strand(), [self](const boost::system::error_code& error,
                                                                         std::size_t) { self->handle_write(error); }));
}

void ssl_listen_connection::handle_write(const boost::system::error_code& error) {
    queue_.pop_front();
    writing_ = false;
    if (error) {
        close();
        return;
    }
    if (!queue_.empty() && !is_closed()) {
        start_write();
    }
}

void ssl_listen_connection::do_disconnect() { close(); }

void ssl_listen_connection::remember_endpoints() {
    boost::system::error_code ignored;
    const auto remote = stream_.lowest_layer().remote_endpoint(ignored);
    const auto local = stream_.lowest_layer().local_endpoint(ignored);
    const std::lock_guard lock(endpointMutex_);
    remote_ = remote;
    local_ = local;
}

std::string ssl_listen_connection::remote_addr() {
    const std::lock_guard lock(endpointMutex_);
    return remote_.port() == 0 ? std::string() : remote_.address().to_string();
}

uint16_t ssl_listen_connection::remote_port() {
    const std::lock_guard lock(endpointMutex_);
    return remote_.port();
}

std::string ssl_listen_connection::local_addr() {
    const std::lock_guard lock(endpointMutex_);
    return local_.port() == 0 ? std::string() : local_.address().to_string();
}

uint16_t ssl_listen_connection::local_port() {
    const std::lock_guard lock(endpointMutex_);
    return local_.port();
}

}  // namespace async::common
