#pragma once

#include <boost/asio/ip/udp.hpp>
#include <boost/system/error_code.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zorodero/net/server.h"

namespace async {

class arq_listen_connection;

// Answers ARQ connect handshakes on one UDP socket. A sync_1 costs one keyed hash and one sync_2;
// nothing is kept for a peer until its sync_3 brings back a cookie this server made for it within
// the sync time-out. The peer then gets the pending connection, which opens its own socket
// connected to the peer; datagrams of the peer that still reach the server's socket go to that
// connection's strand. Script calls run on the main thread; receiving runs on the I/O thread.
class arq_server : public server {
public:
    explicit arq_server(boost::asio::io_context& io);
    ~arq_server() override;

    // Main thread, before listen. A text that is no IP address raises std::invalid_argument.
    void bind(const std::string& ip, uint16_t port);
    void listen();
    void start() override;
    void stop() override;
    // Prepares the connection the next peer is given, on the thread that needs one.
    virtual void reset_connection();

    // I/O thread: the connection bound to the peer has closed its socket.
    void forget_peer(const boost::asio::ip::udp::endpoint& peer, const arq_listen_connection* link);
    std::size_t established_peers() const;
    boost::asio::ip::udp::endpoint local_endpoint() const;

    uint64_t sync_timeout_us() const { return syncTimeoutUs_.load(); }
    void set_sync_timeout_us(uint64_t microseconds) { syncTimeoutUs_.store(microseconds); }
    uint32_t interval() const { return interval_.load(); }
    void set_interval(uint32_t value) { interval_.store(value); }
    uint32_t resend() const { return resend_.load(); }
    void set_resend(uint32_t value) { resend_.store(value); }
    uint32_t sndwnd() const { return sndwnd_.load(); }
    void set_sndwnd(uint32_t value) { sndwnd_.store(value); }
    uint32_t rcvwnd() const { return rcvwnd_.load(); }
    void set_rcvwnd(uint32_t value) { rcvwnd_.store(value); }
    uint32_t nocwnd() const { return nocwnd_.load(); }
    void set_nocwnd(uint32_t value) { nocwnd_.store(value); }
    uint32_t stream() const { return stream_.load(); }
    void set_stream(uint32_t value) { stream_.store(value); }
    uint32_t split_limit() const { return splitLimit_.load(); }
    void set_split_limit(uint32_t value) { splitLimit_.store(value); }
    uint32_t rcvbuf() const { return rcvbuf_.load(); }
    void set_rcvbuf(uint32_t value) { rcvbuf_.store(value); }
    uint32_t sndbuf() const { return sndbuf_.load(); }
    void set_sndbuf(uint32_t value) { sndbuf_.store(value); }

protected:
    // Makes the connection the pending one with the next number and the server's resend, interval
    // and windows; a pending connection it replaces leaves the registry.
    void set_pending(std::shared_ptr<arq_listen_connection> pending);

private:
    void do_receive();
    void handle_receive_from(const boost::system::error_code& error, std::size_t bytes);
    // True when the datagram went to the peer's connection.
    bool dispatch_established(std::size_t bytes);
    void handle_arq_sync_1();
    void handle_arq_sync_3();
    bool socket_open();
    void close_socket();

    // The main thread's bind and stop and the I/O thread's receives and replies meet on the
    // socket under this lock.
    std::mutex socketMutex_;
    boost::asio::ip::udp::socket socket_;
    boost::asio::ip::udp::endpoint local_;
    boost::asio::ip::udp::endpoint sender_;
    std::vector<uint8_t> buffer_;
    mutable std::mutex peersMutex_;
    std::map<boost::asio::ip::udp::endpoint, std::weak_ptr<arq_listen_connection>> peers_;
    std::mutex pendingMutex_;
    std::shared_ptr<arq_listen_connection> pending_;
    std::atomic<uint32_t> nextNumber_{1};
    std::string ip_;
    uint16_t port_ = 0;
    std::atomic<uint64_t> syncTimeoutUs_{10000000};
    std::atomic<uint32_t> interval_{20};
    std::atomic<uint32_t> resend_{2};
    std::atomic<uint32_t> sndwnd_{32};
    std::atomic<uint32_t> rcvwnd_{64};
    std::atomic<uint32_t> nocwnd_{1};
    std::atomic<uint32_t> stream_{1};
    std::atomic<uint32_t> splitLimit_{7968};
    std::atomic<uint32_t> rcvbuf_{131072};
    std::atomic<uint32_t> sndbuf_{131072};
};

}  // namespace async
