#include "zorodero/net/tcp_listen_connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <stdexcept>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/connection_strand.h"

namespace async {

namespace {

boost::asio::const_buffer readable(const send_buffer& buffer) {
    const auto data = buffer->data();
    return {data.data(), data.size()};
}

void log_endpoint_error(const char* where, const char* what, const void* link, const boost::system::error_code& error) {
    ZORODERO_LOG("ERROR") << where << what << link << " code: " << error.value() << " msg: " << error.message();
}

}  // namespace

tcp_listen_connection::tcp_listen_connection(boost::asio::io_context& io)
    : connection(io),
      socket_(io),
      readBuffer_(kDefaultBufferSize, 0),
      pendingQueue_(std::make_shared<std::vector<send_buffer>>()),
      sendingQueue_(std::make_shared<std::vector<send_buffer>>()) {}

tcp_listen_connection::~tcp_listen_connection() = default;

void tcp_listen_connection::start() {
    remember_endpoints();
    arm_read();
}

void tcp_listen_connection::set_buffer_size(uint32_t size) {
    if (size == 0) {
        throw std::invalid_argument("buffer_size must be at least 1 byte");
    }
    bufferSize_.store(size, std::memory_order_relaxed);
}

void tcp_listen_connection::arm_read() {
    if (is_closed()) {
        return;
    }
    const uint32_t size = buffer_size();
    if (readBuffer_.size() != size) {
        readBuffer_.assign(size, 0);
    }
    auto self = std::static_pointer_cast<tcp_listen_connection>(shared_from_this());
    socket_.async_read_some(
        boost::asio::buffer(readBuffer_),
        boost::asio::bind_executor(strand(), [self](const boost::system::error_code& error, std::size_t bytes) {
            self->handle_read(error, bytes);
        }));
}

void tcp_listen_connection::handle_read(const boost::system::error_code& error, std::size_t bytes) {
    add_read_bytes(static_cast<uint32_t>(bytes));
    if (error) {
        close();
        return;
    }
    arm_read();
}

bool tcp_listen_connection::close() {
    if (!mark_closed()) {
        return false;
    }
    auto self = std::static_pointer_cast<tcp_listen_connection>(shared_from_this());
    boost::asio::post(strand(), [self] { self->handle_close_socket(); });
    return true;
}

void tcp_listen_connection::on_closed() { remove_from_manager(); }

void tcp_listen_connection::handle_close_socket() {
    close_socket();
    // Every close ends here once, whoever closed (a failure, a disconnect, the registry's stop).
    on_closed();
}

void tcp_listen_connection::close_socket() {
    const auto lock = lock_socket();
    remote_ = {};
    local_ = {};
    if (!socket_.is_open()) {
        return;
    }
    boost::system::error_code error;
    socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, error);
    // A socket that never connected has nothing to shut down but must still close.
    if (!error || error == boost::asio::error::not_connected) {
        socket_.close(error);
    }
    if (error) {
        // A close the failed shutdown skipped is left to the socket's destruction.
        ZORODERO_LOG("ERROR") << "async::tcp_listen_connection::handle_close_socket"
                              << " " << static_cast<const void*>(this) << " failed closing socket: " << error.value();
    }
}

void tcp_listen_connection::do_async_write_data(send_buffer buffer, bool, uint8_t) {
    do_async_write_data(std::move(buffer));
}

void tcp_listen_connection::do_async_write_data(send_buffer buffer) {
    if (is_closed() || buffer == nullptr) {
        return;
    }
    const uint32_t limit = send_limit();
    if (limit != 0 && pendingBytes_ > limit) {
        on_send_limit_drop(limit);
        return;
    }
    if (limit == 0 && pendingBytes_ > kDefaultSendQueueLimit) {
        if (!overQueueLimit_) {
            overQueueLimit_ = true;
            ZORODERO_LOG("ERROR") << "async::tcp_listen_connection::do_async_write_data"
                                  << " exceed send limit " << kDefaultSendQueueLimit
                                  << " (none set): writes are dropped until the peer reads "
                                  << static_cast<const void*>(this);
        }
        on_send_limit_drop(kDefaultSendQueueLimit);
        return;
    }
    const uint64_t size = buffer->size();
    if (writing_) {
        pendingQueue_->push_back(std::move(buffer));
        pendingBytes_ += size;
        return;
    }
    writing_ = true;
    sendingQueue_->push_back(std::move(buffer));
    add_write_bytes(static_cast<uint32_t>(size));
    start_write({readable(sendingQueue_->back())});
}

void tcp_listen_connection::start_write(std::vector<boost::asio::const_buffer> pieces) {
    auto self = std::static_pointer_cast<tcp_listen_connection>(shared_from_this());
    boost::asio::async_write(socket_, pieces,
                             boost::asio::bind_executor(strand(), [self](const boost::system::error_code& error,
                                                                         std::size_t) { self->handle_write(error); }));
}

void tcp_listen_connection::handle_write(const boost::system::error_code& error) {
    if (is_closed()) {
        return;
    }
    sendingQueue_->clear();
    if (error) {
        // What waits can no longer reach the peer in order.
        writing_ = false;
        close();
        return;
    }
    const std::size_t waiting = pendingQueue_->size();
    if (waiting == 0) {
        writing_ = false;
        if (disconnectRequested_) {
            close();
        }
        return;
    }
    std::swap(pendingQueue_, sendingQueue_);
    std::vector<boost::asio::const_buffer> pieces;
    pieces.reserve(waiting);
    uint64_t total = 0;
    for (const send_buffer& buffer : *sendingQueue_) {
        pieces.push_back(readable(buffer));
        total += buffer->size();
    }
    pendingBytes_ -= total;
    overQueueLimit_ = overQueueLimit_ && pendingBytes_ > kDefaultSendQueueLimit;
    add_write_bytes(static_cast<uint32_t>(total));
    start_write(std::move(pieces));
}

void tcp_listen_connection::do_disconnect() {
    if (disconnectRequested_.exchange(true)) {
        return;
    }
    if (!writing_) {
        close();
    }
}

void tcp_listen_connection::adopt_socket(boost::asio::ip::tcp::socket&& accepted) {
    const auto lock = lock_socket();
    boost::system::error_code ignored;
    socket_.close(ignored);
    socket_ = std::move(accepted);
}

void tcp_listen_connection::remember_endpoints() {
    const auto lock = lock_socket();
    remote_ = {};
    local_ = {};
    boost::system::error_code error;
    const auto peer = socket_.remote_endpoint(error);
    if (error) {
        log_endpoint_error("async::tcp_listen_connection::remote_addr", "get remote addr error", this, error);
    } else {
        remote_ = {peer.address().to_string(), peer.port()};
    }
    const auto own = socket_.local_endpoint(error);
    if (error) {
        log_endpoint_error("async::tcp_listen_connection::local_addr", " ", this, error);
    } else {
        local_ = {own.address().to_string(), own.port()};
    }
}

tcp_listen_connection::endpoint_text tcp_listen_connection::remote_endpoint() const {
    std::lock_guard lock(socketMutex_);
    return remote_;
}

tcp_listen_connection::endpoint_text tcp_listen_connection::local_endpoint() const {
    std::lock_guard lock(socketMutex_);
    return local_;
}

std::string tcp_listen_connection::remote_addr() { return remote_endpoint().address; }

uint16_t tcp_listen_connection::remote_port() { return remote_endpoint().port; }

std::string tcp_listen_connection::local_addr() { return local_endpoint().address; }

uint16_t tcp_listen_connection::local_port() { return local_endpoint().port; }

}  // namespace async
