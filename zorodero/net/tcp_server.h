#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "zorodero/net/server.h"

namespace async {

class tcp_listen_connection;

// A listening TCP endpoint: binds, listens and accepts peers one after another, each into the
// socket of the pending connection, which it then starts. bind, listen and stop run on the main
// thread, the accept path on the I/O thread.
class tcp_server : public server {
public:
    explicit tcp_server(boost::asio::io_context& io);
    ~tcp_server() override;

    // Ignored once started or stopped; the host and port stored last are refused again.
    void bind(const std::string& host, uint32_t port);
    void listen(uint32_t backlog);
    void start() override;
    // Ends accepting: the acceptor closes at once, so the port refuses peers even when the loop stops
    // before it runs again; the pending accept then reports its cancel.
    void stop() override;
    void set_reuse_addr(bool reuse) { reuseAddress_ = reuse; }

protected:
    // Prepares the connection the next peer is accepted into.
    virtual void reset_connection();
    // `accepted` is the connection the peer was accepted into; null when the accept failed or
    // refused the peer.
    virtual void handle_accept(const boost::system::error_code& error,
                               const std::shared_ptr<tcp_listen_connection>& accepted);

    void set_pending(std::shared_ptr<tcp_listen_connection> pending);
    std::shared_ptr<tcp_listen_connection> pending() const;

private:
    void handle_start_server();
    // Accepts into the pending connection; without one the peer is taken and closed.
    void accept_next();
    void refuse_next();
    void retry_accept_later();

    uint32_t backlog_ = 0;
    uint32_t port_ = 0;
    bool reuseAddress_ = false;
    std::string host_;
    // The main thread's bind and stop and the I/O thread's accepts meet on the acceptor under this lock.
    std::mutex acceptorMutex_;
    boost::asio::ip::tcp::acceptor acceptor_;
    mutable std::mutex pendingMutex_;
    std::shared_ptr<tcp_listen_connection> pending_;
};

}  // namespace async
