#include "zorodero/net/arq/arq_server.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

#include <cstdlib>
#include <stdexcept>

#include "zorodero/net/arq/arq_datagrams.h"
#include "zorodero/net/arq/arq_listen_connection.h"
#include "zorodero/common/cache_log_stream.h"

namespace async {

namespace {

using boost::asio::ip::udp;

constexpr const char* kServerName = "async::arq_server";
constexpr std::size_t kReceiveBuffer = 1024;

}  // namespace

arq_server::arq_server(boost::asio::io_context& io) : server(io), socket_(io), buffer_(kReceiveBuffer) {
    arq_cookie_prepare();
}

arq_server::~arq_server() {
    boost::system::error_code ignored;
    socket_.close(ignored);
}

void arq_server::bind(const std::string& ip, uint16_t port) {
    ZORODERO_LOG("INFO") << kServerName << "::bind"
                         << " ip: " << ip << " port: " << port;
    if (get_state() != created) {
        return;
    }
    if (ip == ip_ && port == port_) {
        ZORODERO_LOG("ERROR") << kServerName << "::bind"
                              << " bind the same host";
        return;
    }
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(ip, error);
    if (error) {
        throw std::invalid_argument("not an IP address: " + ip);
    }
    ip_ = ip;
    port_ = port;
    local_ = udp::endpoint(address, port);
    std::lock_guard lock(socketMutex_);
    if (socket_.is_open()) {
        socket_.close(error);
    }
    socket_.open(local_.protocol(), error);
    if (error) {
        ZORODERO_LOG("ERROR") << kServerName << "::bind"
                              << " failed to open socket " << static_cast<const void*>(this)
                              << " err: " << error.value() << " " << error.message();
    }
    socket_.set_option(udp::socket::reuse_address(true), error);
    if (error) {
        ZORODERO_LOG("ERROR") << kServerName << "::bind"
                              << " failed setoption open socket " << static_cast<const void*>(this)
                              << " err: " << error.value() << " " << error.message();
    }
    socket_.bind(local_, error);
    if (error) {
        ZORODERO_LOG("ERROR") << kServerName << "::bind"
                              << " failed to bind socket " << static_cast<const void*>(this)
                              << " err: " << error.value() << " " << error.message();
        return;
    }
    // Port 0 asked for any free port: peers must be told the real one.
    local_ = socket_.local_endpoint(error);
}

udp::endpoint arq_server::local_endpoint() const { return local_; }

void arq_server::listen() {
    ZORODERO_LOG("INFO") << kServerName << "::listen"
                         << " ip: " << ip_ << " port: " << port_;
    if (get_state() != created) {
        return;
    }
    reset_connection();
    start();
}

void arq_server::start() {
    server::start();
    if (!socket_open()) {
        // Every receive would fail at once, for ever.
        ZORODERO_LOG("ERROR") << kServerName << "::start"
                              << " no socket to receive on " << static_cast<const void*>(this);
        return;
    }
    auto self = std::static_pointer_cast<arq_server>(shared_from_this());
    boost::asio::post(*io_service, [self] {
        if (self->get_state() != stopped) {
            self->do_receive();
        }
    });
}

void arq_server::do_receive() {
    auto self = std::static_pointer_cast<arq_server>(shared_from_this());
    // A stop that closed the socket first leaves nothing to receive on.
    std::lock_guard lock(socketMutex_);
    if (get_state() == stopped || !socket_.is_open()) {
        return;
    }
    socket_.async_receive_from(
        boost::asio::buffer(buffer_), sender_,
        [self](const boost::system::error_code& error, std::size_t bytes) { self->handle_receive_from(error, bytes); });
}

void arq_server::handle_receive_from(const boost::system::error_code& error, std::size_t bytes) {
    if (get_state() == stopped || error == boost::asio::error::operation_aborted ||
        error == boost::asio::error::bad_descriptor) {
        return;
    }
    if (!error && bytes > 0 && !dispatch_established(bytes)) {
        if (buffer_[0] == arq_kind_sync_1 && bytes >= arq_sync_1_size) {
            handle_arq_sync_1();
        } else if (buffer_[0] == arq_kind_sync_3 && bytes == arq_sync_size) {
            handle_arq_sync_3();
        }
    }
    do_receive();
}

bool arq_server::dispatch_established(std::size_t bytes) {
    std::shared_ptr<arq_listen_connection> link;
    {
        std::lock_guard lock(peersMutex_);
        const auto found = peers_.find(sender_);
        if (found == peers_.end()) {
            return false;
        }
        link = found->second.lock();
        if (link == nullptr) {
            peers_.erase(found);
            return false;
        }
    }
    link->dispatch_datagram(
        std::vector<uint8_t>(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(bytes)));
    return true;
}

void arq_server::handle_arq_sync_1() {
    arq_sync reply;
    reply.kind = arq_kind_sync_2;
    reply.nonce = static_cast<uint32_t>(std::rand() & 0x7FFF);
    reply.time = utc_microseconds();
    reply.cookie = arq_cookie(local_, sender_, reply.nonce, reply.time);
    const auto datagram = encode_sync(reply);
    boost::system::error_code error;
    {
        std::lock_guard lock(socketMutex_);
        socket_.send_to(boost::asio::buffer(datagram), sender_, 0, error);
    }
    if (error) {
        ZORODERO_LOG("ERROR") << kServerName << "::handle_arq_sync_1"
                              << " failed to send_to socket " << static_cast<const void*>(this)
                              << " err: " << error.value() << " " << error.message();
    }
}

void arq_server::handle_arq_sync_3() {
    const arq_sync sync = decode_sync(buffer_.data());
    const uint64_t now = utc_microseconds();
    if (now < sync.time || now - sync.time > sync_timeout_us()) {
        ZORODERO_LOG("WARNING") << kServerName << "::handle_arq_sync_3"
                                << " arq sync out of time: " << now << ":" << sync.time << ":" << 1000000;
        return;
    }
    const uint64_t expected = arq_cookie(local_, sender_, sync.nonce - arq_nonce_adjustment, sync.time);
    if (expected == 0 || sync.cookie != expected) {
        ZORODERO_LOG("WARNING") << kServerName << "::handle_arq_sync_3"
                                << " arq sync mismatch hash value: " << sync.cookie << ":" << expected;
        return;
    }
    std::shared_ptr<arq_listen_connection> link;
    {
        std::lock_guard lock(pendingMutex_);
        link = std::move(pending_);
        pending_.reset();
    }
    if (link == nullptr) {
        return;
    }
    {
        std::lock_guard lock(peersMutex_);
        peers_[sender_] = link;
    }
    link->set_server(std::static_pointer_cast<arq_server>(shared_from_this()));
    link->set_endpoint(local_, sender_);
    link->create_arq();
    link->start();
    link->post_sync_write(std::vector<uint8_t>(arq_keep_alive().begin(), arq_keep_alive().end()));
    reset_connection();
}

void arq_server::reset_connection() {
    ZORODERO_LOG("INFO") << kServerName << "::reset_connection"
                         << " " << ip_ << " : " << port_;
    auto made = std::make_shared<arq_listen_connection>(*io_service, 0);
    set_pending(made);
    made->set_nocwnd_option(nocwnd());
    made->set_stream(stream());
    made->set_split_limit(split_limit());
    made->set_sock_rcvbuf_size(rcvbuf());
    made->set_sock_sndbuf_size(sndbuf());
    made->add_to_manager();
}

void arq_server::set_pending(std::shared_ptr<arq_listen_connection> pending) {
    pending->set_number(nextNumber_.fetch_add(1));
    pending->set_resend(resend());
    pending->set_interval(interval());
    pending->set_sndwnd(sndwnd());
    pending->set_rcvwnd(rcvwnd());
    std::shared_ptr<arq_listen_connection> replaced;
    {
        std::lock_guard lock(pendingMutex_);
        replaced = std::exchange(pending_, pending);
    }
    if (replaced != nullptr && replaced != pending) {
        // No peer will ever take it.
        replaced->remove_from_manager();
    }
}

void arq_server::forget_peer(const udp::endpoint& peer, const arq_listen_connection* link) {
    std::lock_guard lock(peersMutex_);
    const auto found = peers_.find(peer);
    if (found == peers_.end()) {
        return;
    }
    const auto held = found->second.lock();
    if (held == nullptr || held.get() == link) {
        peers_.erase(found);
    }
}

std::size_t arq_server::established_peers() const {
    std::lock_guard lock(peersMutex_);
    return peers_.size();
}

// The port is free once stop returns, whether or not the loop runs again.
void arq_server::stop() {
    server::stop();
    close_socket();
}

bool arq_server::socket_open() {
    std::lock_guard lock(socketMutex_);
    return socket_.is_open();
}

void arq_server::close_socket() {
    std::lock_guard lock(socketMutex_);
    if (!socket_.is_open()) {
        return;
    }
    boost::system::error_code error;
    socket_.shutdown(udp::socket::shutdown_both, error);
    if (error && error != boost::asio::error::not_connected) {
        ZORODERO_LOG("ERROR") << kServerName << "::stop"
                              << " " << static_cast<const void*>(this) << " failed shutdown socket: " << error.value();
    }
    socket_.close(error);
    if (error) {
        ZORODERO_LOG("ERROR") << kServerName << "::stop"
                              << " " << static_cast<const void*>(this) << " failed closing socket: " << error.value();
    }
}

}  // namespace async
