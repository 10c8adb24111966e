#include "zorodero/net/arq/arq_listen_connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include <algorithm>
#include <cstring>

#include "zorodero/net/arq/arq_datagrams.h"
#include "zorodero/net/arq/arq_server.h"
#include "zorodero/common/cache_log_stream.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/net/arq.h"
#include "zorodero/net/arq_wire.h"
#include "zorodero/net/connection_strand.h"

namespace async {

namespace {

using boost::asio::ip::udp;

constexpr const char* kListenName = "async::arq_listen_connection";
constexpr uint32_t kDeadState = arq_state_ack_overflow;

std::shared_ptr<arq_listen_connection> self_of(arq_listen_connection* link) {
    return std::static_pointer_cast<arq_listen_connection>(link->shared_from_this());
}

bool is_keep_alive(const uint8_t* data, std::size_t bytes) {
    return bytes == arq_keep_alive_size && data[0] == arq_kind_keep_alive && data[1] == 0;
}

bool is_repeated_sync_3(const uint8_t* data, std::size_t bytes) {
    return bytes == arq_sync_size && data[0] == arq_kind_sync_3;
}

}  // namespace

arq_listen_connection::arq_listen_connection(boost::asio::io_context& io, uint32_t number)
    : connection(io),
      socket_(io),
      number_(number),
      readBuffer_(kDefaultReadBuffer),
      silenceTimeout_(get_arq_timeout()),
      keepAliveInterval_(get_arq_timeout() / 6),
      updatePeriodMs_(interval_.load()),
      updateTimer_(io),
      fastFlush_(arq_fast_flush()) {}

arq_listen_connection::~arq_listen_connection() {
    if (block_ != nullptr) {
        arq_release(block_);
    }
}

uint64_t arq_listen_connection::monotonic_now() { return monotonic_milliseconds(); }

void arq_listen_connection::set_server(std::weak_ptr<arq_server> owner) { server_ = std::move(owner); }

void arq_listen_connection::set_remote_endpoint(const udp::endpoint& remote) {
    remote_ = remote;
    std::lock_guard lock(addressMutex_);
    remoteCopy_ = remote;
}

std::string arq_listen_connection::remote_addr() {
    std::lock_guard lock(addressMutex_);
    return remoteCopy_.address().to_string();
}

uint16_t arq_listen_connection::remote_port() {
    std::lock_guard lock(addressMutex_);
    return remoteCopy_.port();
}

std::string arq_listen_connection::local_addr() {
    std::lock_guard lock(addressMutex_);
    return localCopy_.address().to_string();
}

uint16_t arq_listen_connection::local_port() {
    std::lock_guard lock(addressMutex_);
    return localCopy_.port();
}

bool arq_listen_connection::open_socket(const udp::endpoint& remote, const char* owner) {
    boost::system::error_code error;
    std::lock_guard lock(socketMutex_);
    socket_.open(remote.protocol(), error);
    if (error) {
        ZORODERO_LOG("ERROR") << owner << " failed to open socket " << static_cast<const void*>(this) << " "
                              << remote.address().to_string() << ":" << remote.port() << " err: " << error.value()
                              << " " << error.message();
        return false;
    }
    return true;
}

void arq_listen_connection::set_option() {
    boost::system::error_code error;
    {
        std::lock_guard lock(socketMutex_);
        socket_.set_option(udp::socket::reuse_address(true), error);
    }
    if (error) {
        ZORODERO_LOG("ERROR") << kListenName << "::set_option"
                              << " failed to set reuse: " << static_cast<const void*>(this) << " err: " << error.value()
                              << " " << error.message();
    }
    apply_socket_buffer(true, wantedRcvbuf_.load());
    apply_socket_buffer(false, wantedSndbuf_.load());
}

void arq_listen_connection::apply_socket_buffer(bool receive, uint32_t bytes) {
    boost::system::error_code error;
    {
        std::lock_guard lock(socketMutex_);
        if (!socket_.is_open()) {
            return;
        }
        if (receive) {
            socket_.set_option(udp::socket::receive_buffer_size(static_cast<int>(bytes)), error);
        } else {
            socket_.set_option(udp::socket::send_buffer_size(static_cast<int>(bytes)), error);
        }
    }
    if (error) {
        ZORODERO_LOG("ERROR") << kListenName << (receive ? "::set_sock_rcvbuf_size" : "::set_sock_sndbuf_size")
                              << (receive ? " failed to set receive buffer size: "
                                          : " failed to set send buffer size: ")
                              << bytes << " " << static_cast<const void*>(this) << " err: " << error.value() << " "
                              << error.message();
    }
}

void arq_listen_connection::set_sock_rcvbuf_size(uint32_t bytes) {
    wantedRcvbuf_.store(bytes);
    apply_socket_buffer(true, bytes);
}

void arq_listen_connection::set_sock_sndbuf_size(uint32_t bytes) {
    wantedSndbuf_.store(bytes);
    apply_socket_buffer(false, bytes);
}

uint32_t arq_listen_connection::rcvbuf() {
    boost::system::error_code error;
    udp::socket::receive_buffer_size size;
    {
        std::lock_guard lock(socketMutex_);
        socket_.get_option(size, error);
    }
    if (error) {
        ZORODERO_LOG("ERROR") << kListenName << "::get_sock_rcvbuf_size"
                              << " failed to get receive buffer size: " << static_cast<const void*>(this)
                              << " err: " << error.value() << " " << error.message();
        return 0;
    }
    return static_cast<uint32_t>(size.value());
}

uint32_t arq_listen_connection::sndbuf() {
    boost::system::error_code error;
    udp::socket::send_buffer_size size;
    {
        std::lock_guard lock(socketMutex_);
        socket_.get_option(size, error);
    }
    if (error) {
        ZORODERO_LOG("ERROR") << kListenName << "::get_sock_sndbuf_size"
                              << " failed to get send buffer size: " << static_cast<const void*>(this)
                              << " err: " << error.value() << " " << error.message();
        return 0;
    }
    return static_cast<uint32_t>(size.value());
}

void arq_listen_connection::set_endpoint(const udp::endpoint& local, const udp::endpoint& remote) {
    set_remote_endpoint(remote);
    open_socket(remote, "async::arq_listen_connection::set_endpoint");
    set_option();
    boost::system::error_code error;
    {
        std::lock_guard lock(socketMutex_);
        socket_.bind(local, error);
        if (error) {
            ZORODERO_LOG("ERROR") << kListenName << "::set_endpoint"
                                  << " failed to bind socket " << static_cast<const void*>(this)
                                  << " err: " << error.value() << " " << error.message();
        }
        socket_.connect(remote, error);
        if (error) {
            ZORODERO_LOG("ERROR") << kListenName << "::set_endpoint"
                                  << " failed to connect socket " << static_cast<const void*>(this)
                                  << " err: " << error.value() << " " << error.message();
        }
    }
    note_local_endpoint();
    readsOwnSocket_ = true;
}

void arq_listen_connection::note_local_endpoint() {
    boost::system::error_code ignored;
    udp::endpoint bound;
    {
        std::lock_guard lock(socketMutex_);
        bound = socket_.local_endpoint(ignored);
    }
    std::lock_guard lock(addressMutex_);
    localCopy_ = bound;
}

bool arq_listen_connection::create_arq() {
    if (block_ != nullptr) {
        return false;
    }
    block_ = arq_create(0, this);
    if (block_ == nullptr) {
        ZORODERO_LOG("ERROR") << kListenName << "::create_arq"
                              << " out of memory " << static_cast<const void*>(this);
        return false;
    }
    arq_set_nodelay(block_, 1, static_cast<int>(interval_.load()), static_cast<int>(resend_.load()),
                    static_cast<int>(nocwnd_.load()));
    arq_set_windows(block_, static_cast<int>(sndwnd_.load()), static_cast<int>(rcvwnd_.load()));
    block_->output = &arq_listen_connection::arq_output;
    block_->stream = static_cast<int32_t>(stream_.load());
    block_->ack_merge = 1;
    if (arq_rdc_check()) {
        block_->redundancy_check = 1;
        block_->first_send_delay = 1;
    }
    return true;
}

int arq_listen_connection::arq_output(const char* data, int length, arq_cb*, void* user) {
    static_cast<arq_listen_connection*>(user)->do_sync_write_data_impl(reinterpret_cast<const uint8_t*>(data),
                                                                       static_cast<std::size_t>(length));
    return 0;
}

void arq_listen_connection::do_sync_write_data_impl(const uint8_t* data, std::size_t size) {
    boost::system::error_code error;
    socket_.send_to(boost::asio::buffer(data, size), remote_, 0, error);
    if (!error) {
        lastSend_ = monotonic_now();
        return;
    }
    ZORODERO_LOG("ERROR") << kListenName << "::do_sync_write_data_impl"
                          << " failed to send data " << static_cast<const void*>(this) << " " << remote_addr() << ":"
                          << remote_port() << " size: " << size << " err: " << error.value() << " " << error.message();
    timerRunning_ = false;
    updateTimer_.cancel();
    close_and_notify();
}

void arq_listen_connection::post_sync_write(std::vector<uint8_t> datagram) {
    auto self = self_of(this);
    boost::asio::post(strand(), [self, datagram = std::move(datagram)] {
        self->do_sync_write_data_impl(datagram.data(), datagram.size());
    });
}

void arq_listen_connection::dispatch_datagram(std::vector<uint8_t> datagram) {
    auto self = self_of(this);
    boost::asio::post(
        strand(), [self, datagram = std::move(datagram)] { self->handle_datagram(datagram.data(), datagram.size()); });
}

void arq_listen_connection::start() {
    auto self = self_of(this);
    boost::asio::dispatch(strand(), [self] {
        self->lastReceive_ = self->lastSend_ = monotonic_now();
        const uint8_t reply = arq_kind_probe_reply;
        self->do_sync_write_data_impl(&reply, 1);
        self->start_update_timer_once();
        self->start_read();
    });
}

void arq_listen_connection::start_update_timer_once() {
    if (!timerRunning_ && !closing()) {
        timerRunning_ = true;
        start_update_timer();
    }
}

void arq_listen_connection::start_update_timer() {
    auto self = self_of(this);
    updateTimer_.expires_after(std::chrono::milliseconds(updatePeriodMs_));
    updateTimer_.async_wait(boost::asio::bind_executor(
        strand(), [self](const boost::system::error_code& error) { self->handle_update_timer(error); }));
}

bool arq_listen_connection::is_timeout(uint64_t now) const {
    const uint64_t limit = disconnect_requested() ? keepAliveInterval_ : silenceTimeout_;
    return now - lastReceive_ > limit;
}

void arq_listen_connection::handle_update_timer(const boost::system::error_code& error) {
    if (error || block_ == nullptr || !timerRunning_) {
        return;
    }
    if (disconnect_requested() && arq_wait_count(block_) <= 0) {
        close_and_notify();
        return;
    }
    const uint64_t now = monotonic_now();
    if (is_timeout(now)) {
        ZORODERO_LOG("ERROR") << "find arq timeout  " << silenceTimeout_ << " " << keepAliveInterval_ << " "
                              << block_->state;
        close_and_notify();
        return;
    }
    if (now - lastSend_ > keepAliveInterval_ && !disconnect_requested()) {
        do_sync_write_data_impl(arq_keep_alive().data(), arq_keep_alive().size());
        if (!timerRunning_) {
            return;
        }
    }
    arq_update(block_, static_cast<uint32_t>(now));
    if (block_->state == kDeadState) {
        ZORODERO_LOG("ERROR") << "client maybe evil, connection will be closed, remote: arq:" << remote_addr() << ":"
                              << remote_port();
        close_and_notify();
        return;
    }
    const auto next = static_cast<int32_t>(arq_check(block_, static_cast<uint32_t>(now)) - static_cast<uint32_t>(now));
    updatePeriodMs_ = next > 0 ? static_cast<uint64_t>(next) : interval_.load();
    if (timerRunning_) {
        start_update_timer();
    }
}

void arq_listen_connection::do_async_write_data(send_buffer buffer, bool, uint8_t) {
    do_async_write_data(std::move(buffer));
}

void arq_listen_connection::do_async_write_data(send_buffer buffer) {
    if (disconnect_requested() || closing() || block_ == nullptr || buffer == nullptr) {
        return;
    }
    const auto bytes = buffer->data();
    send_chunks(static_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void arq_listen_connection::send_chunks(const uint8_t* data, std::size_t length) {
    // A limit of 0 would never advance.
    const std::size_t limit = std::max<uint32_t>(split_limit(), 1);
    while (length > 0) {
        const std::size_t chunk = std::min(length, limit);
        const int result = arq_send(block_, reinterpret_cast<const char*>(data), static_cast<int>(chunk));
        if (result < 0) {
            // The peer would read a stream with a hole in it: better no stream at all.
            ZORODERO_LOG("INFO") << kListenName << "::__do_async_write"
                                 << " arq send error: " << result;
            close_and_notify();
            return;
        }
        if (block_->stream == 0 || fastFlush_) {
            arq_update(block_, static_cast<uint32_t>(monotonic_now()));
            if (fastFlush_) {
                arq_flush(block_);
            }
        }
        data += chunk;
        length -= chunk;
    }
}

void arq_listen_connection::receive(void (*completion)(arq_listen_connection&, const boost::system::error_code&,
                                                       std::size_t)) {
    readBuffer_.resize(bufferSize_.load());
    auto self = self_of(this);
    socket_.async_receive_from(
        boost::asio::buffer(readBuffer_), sender_,
        boost::asio::bind_executor(strand(),
                                   [self, completion](const boost::system::error_code& error, std::size_t bytes) {
                                       if (!error && self->sender_ != self->remote_) {
                                           // Only the peer speaks on this link.
                                           self->receive(completion);
                                           return;
                                       }
                                       completion(*self, error, bytes);
                                   }));
}

void arq_listen_connection::start_read() {
    if (!readsOwnSocket_ || closing()) {
        return;
    }
    receive([](arq_listen_connection& link, const boost::system::error_code& error, std::size_t bytes) {
        link.handle_arq_connected_read(error, bytes);
    });
}

void arq_listen_connection::handle_arq_connected_read(const boost::system::error_code& error, std::size_t bytes) {
    if (closing()) {
        return;
    }
    if (error) {
        ZORODERO_LOG("ERROR") << kListenName << "::handle_arq_connected_read"
                              << " failed in handle_connected_read " << static_cast<const void*>(this) << " "
                              << error.value() << " " << error.message();
        close_and_notify();
        return;
    }
    handle_datagram(readBuffer_.data(), bytes);
    start_read();
}

void arq_listen_connection::handle_datagram(const uint8_t* data, std::size_t bytes) {
    if (closing() || block_ == nullptr) {
        return;
    }
    if (bytes == 0) {
        ZORODERO_LOG("WARNING") << kListenName << "::handle_arq_connected_read"
                                << " handle_arq_connected_read recv bytes should not be zero";
        return;
    }
    note_received();
    if (bytes < arq_header_size) {
        if (bytes == 1 && data[0] == arq_kind_probe) {
            const uint8_t reply = arq_kind_probe_reply;
            do_sync_write_data_impl(&reply, 1);
        }
        return;
    }
    if (is_repeated_sync_3(data, bytes)) {
        // Our keep-alive that ended the peer's handshake was lost: send it again.
        do_sync_write_data_impl(arq_keep_alive().data(), arq_keep_alive().size());
        return;
    }
    const int result = arq_input(block_, reinterpret_cast<const char*>(data), static_cast<long>(bytes));
    if (result < 0) {
        if (!is_keep_alive(data, bytes)) {
            ZORODERO_LOG("INFO") << kListenName << "::handle_arq_connected_read"
                                 << " arq input error: " << result;
        }
        return;
    }
    deliver_messages();
    if (!closing()) {
        arq_update(block_, static_cast<uint32_t>(monotonic_now()));
    }
}

void arq_listen_connection::deliver_messages() {
    if (block_ == nullptr) {
        return;
    }
    for (int size = arq_peek_size(block_); size > 0 && !closing() && !holds_messages(); size = arq_peek_size(block_)) {
        // A message longer than the datagram buffer gets room instead of stalling the stream.
        if (messageBuffer_.size() < static_cast<std::size_t>(size)) {
            messageBuffer_.resize(static_cast<std::size_t>(size));
        }
        const int taken =
            arq_recv(block_, reinterpret_cast<char*>(messageBuffer_.data()), static_cast<int>(messageBuffer_.size()));
        if (taken <= 0) {
            break;
        }
        if (!on_message(messageBuffer_.data(), static_cast<std::size_t>(taken))) {
            close_and_notify();
            return;
        }
    }
}

bool arq_listen_connection::on_message(const uint8_t*, std::size_t) { return true; }

bool arq_listen_connection::close() {
    if (!mark_closed()) {
        return false;
    }
    closing_.store(true);
    auto self = self_of(this);
    boost::asio::dispatch(strand(), [self] { self->handle_close_socket(); });
    return true;
}

void arq_listen_connection::close_and_notify() {
    if (close()) {
        post_close_notification();
    }
}

void arq_listen_connection::handle_close_socket() {
    boost::system::error_code error;
    {
        std::lock_guard lock(socketMutex_);
        if (socket_.is_open()) {
            socket_.shutdown(udp::socket::shutdown_both, error);
            if (error && error != boost::asio::error::not_connected) {
                ZORODERO_LOG("ERROR") << kListenName << "::handle_close_socket"
                                      << " " << static_cast<const void*>(this)
                                      << " failed shutdown socket: " << error.value();
            }
            socket_.close(error);
            if (error) {
                ZORODERO_LOG("ERROR") << kListenName << "::handle_close_socket"
                                      << " " << static_cast<const void*>(this)
                                      << " failed closing socket: " << error.value();
            }
        }
    }
    timerRunning_ = false;
    updateTimer_.cancel();
    if (const auto owner = server_.lock()) {
        owner->forget_peer(remote_, this);
    }
    on_socket_closed();
}

void arq_listen_connection::do_disconnect() {
    if (disconnecting_.exchange(true)) {
        return;
    }
    if (block_ != nullptr) {
        // Flushes what is queued now.
        arq_update(block_, block_->next_flush);
    }
    close_and_notify();
}

void arq_listen_connection::post_close_notification() { remove_from_manager(); }

void arq_listen_connection::apply_on_strand(void (*apply)(arq_listen_connection&)) {
    auto self = self_of(this);
    boost::asio::post(strand(), [self, apply] {
        if (self->block_ != nullptr) {
            apply(*self);
        }
    });
}

void arq_listen_connection::set_interval(uint32_t value) {
    interval_.store(value);
    // Kept to the range the block takes at creation: 0 would spin the I/O thread.
    apply_on_strand([](arq_listen_connection& link) {
        link.block_->interval = std::clamp<uint32_t>(link.interval_.load(), 10, 5000);
    });
}

void arq_listen_connection::set_resend(uint32_t value) {
    resend_.store(value);
    apply_on_strand(
        [](arq_listen_connection& link) { link.block_->resend = static_cast<int32_t>(link.resend_.load()); });
}

void arq_listen_connection::set_sndwnd(uint32_t value) {
    sndwnd_.store(value);
    apply_on_strand(
        [](arq_listen_connection& link) { link.block_->send_window = static_cast<uint16_t>(link.sndwnd_.load()); });
}

void arq_listen_connection::set_rcvwnd(uint32_t value) {
    rcvwnd_.store(value);
    apply_on_strand(
        [](arq_listen_connection& link) { link.block_->recv_window = static_cast<uint16_t>(link.rcvwnd_.load()); });
}

void arq_listen_connection::set_nocwnd_option(uint32_t value) {
    nocwnd_.store(value);
    apply_on_strand(
        [](arq_listen_connection& link) { link.block_->nocwnd = static_cast<int32_t>(link.nocwnd_.load()); });
}

void arq_listen_connection::set_stream(uint32_t value) {
    stream_.store(value);
    apply_on_strand(
        [](arq_listen_connection& link) { link.block_->stream = static_cast<int32_t>(link.stream_.load()); });
}

}  // namespace async
