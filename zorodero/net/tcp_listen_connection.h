#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zorodero/net/connection.h"

namespace async {

// A connection over one TCP stream. One write is in flight at a time; buffers given meanwhile wait
// and leave together in one gathered write when it completes. Every handler runs on the strand.
class tcp_listen_connection : public connection {
public:
    static constexpr uint32_t kDefaultBufferSize = 1024;
    // Without a send limit, a peer that stops reading could queue writes without end: past this
    // many bytes waiting behind the write in flight, writes are refused with an ERROR line.
    static constexpr uint64_t kDefaultSendQueueLimit = uint64_t{64} << 20;

    explicit tcp_listen_connection(boost::asio::io_context& io);
    ~tcp_listen_connection() override;

    void start() override;
    bool close() override;
    void do_async_write_data(send_buffer buffer, bool reliable, uint8_t channel) override;
    void do_async_write_data(send_buffer buffer) override;
    void do_disconnect() override;
    // Any thread: the addresses the socket had when it was connected or accepted; empty and 0
    // before that and after the close.
    std::string remote_addr() override;
    uint16_t remote_port() override;
    std::string local_addr() override;
    uint16_t local_port() override;

    boost::asio::ip::tcp::socket& socket() { return socket_; }
    // I/O thread: takes the socket a peer was accepted into. The accept fills a socket of the
    // server's own, as a script may set options on this connection while the accept waits.
    void adopt_socket(boost::asio::ip::tcp::socket&& accepted);
    uint32_t send_limit() const { return sendLimit_.load(std::memory_order_relaxed); }
    void set_send_limit(uint32_t limit) { sendLimit_.store(limit, std::memory_order_relaxed); }
    // The size later reads use; a new size takes effect when the next read is armed. Zero is
    // refused (std::invalid_argument): a read into nothing would never end.
    uint32_t buffer_size() const { return bufferSize_.load(std::memory_order_relaxed); }
    void set_buffer_size(uint32_t size);
    // Strand only.
    uint64_t pending_bytes() const { return pendingBytes_; }

protected:
    // The connection has closed: leaves the registry. Runs once, on the strand, after the socket
    // was shut down and closed.
    virtual void on_closed();
    virtual void handle_close_socket();
    // Read completion; the base counts the bytes and reads on, and closes on a failed read.
    virtual void handle_read(const boost::system::error_code& error, std::size_t bytes);
    virtual void handle_write(const boost::system::error_code& error);
    // Strand: a buffer went over the send limit (or, without one, the default queue limit) and
    // was dropped.
    virtual void on_send_limit_drop(uint64_t limit) {}

    // Strand: one read into the read buffer, completing in handle_read; nothing once closed.
    void arm_read();
    const uint8_t* read_data() const { return readBuffer_.data(); }
    bool disconnect_requested() const { return disconnectRequested_.load(); }
    // I/O thread, once the socket is connected or accepted: keeps its addresses for other threads.
    void remember_endpoints();
    // Held by whatever opens, closes or sets options on the socket, and over the kept addresses: the
    // main thread's calls meet the I/O thread's connects and closes.
    std::unique_lock<std::mutex> lock_socket() { return std::unique_lock(socketMutex_); }

private:
    struct endpoint_text {
        std::string address;
        uint16_t port = 0;
    };
    void close_socket();
    endpoint_text remote_endpoint() const;
    endpoint_text local_endpoint() const;
    void start_write(std::vector<boost::asio::const_buffer> pieces);

    boost::asio::ip::tcp::socket socket_;
    mutable std::mutex socketMutex_;
    endpoint_text remote_;
    endpoint_text local_;
    // Also read by a close on another thread.
    std::atomic<bool> disconnectRequested_{false};
    bool writing_ = false;
    uint64_t pendingBytes_ = 0;
    // The queue passed the default limit and said so; said again once it is back under it.
    bool overQueueLimit_ = false;
    std::atomic<uint32_t> sendLimit_{0};
    std::atomic<uint32_t> bufferSize_{kDefaultBufferSize};
    std::vector<uint8_t> readBuffer_;
    std::shared_ptr<std::vector<send_buffer>> pendingQueue_;
    std::shared_ptr<std::vector<send_buffer>> sendingQueue_;
};

}  // namespace async
