#pragma once

#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zorodero/net/connection.h"

namespace async {

struct arq_cb;
class arq_server;

// One peer's ARQ link over UDP: the connection's own socket, connected to the peer, carries its
// datagrams; an ARQ control block turns them into messages and back; an update timer drives the
// block, sends keep-alives and closes the link when the peer falls silent. Everything touching
// the socket, the block and the timer runs on the strand; options and sizes are atomics that
// scripts set from the main thread.
class arq_listen_connection : public connection {
public:
    static constexpr uint32_t kDefaultSplitLimit = 7968;
    static constexpr uint32_t kDefaultReadBuffer = 1024;

    arq_listen_connection(boost::asio::io_context& io, uint32_t number);
    ~arq_listen_connection() override;

    void start() override;
    // Any thread: true once; the socket closes on the strand. The caller that gets true posts the
    // close notification when its step says so.
    bool close() override;
    void do_async_write_data(send_buffer buffer, bool reliable, uint8_t channel) override;
    void do_async_write_data(send_buffer buffer) override;
    void do_disconnect() override;
    std::string remote_addr() override;
    uint16_t remote_port() override;
    std::string local_addr() override;
    uint16_t local_port() override;
    void set_nocwnd(bool off) override { set_nocwnd_option(off ? 1 : 0); }

    // I/O thread, by the server when the peer's sync_3 checked out: opens the socket on the
    // server's address (shared through address reuse) and connects it to the peer, so the peer's
    // datagrams come to this socket.
    void set_endpoint(const boost::asio::ip::udp::endpoint& local, const boost::asio::ip::udp::endpoint& remote);
    // False when the block exists already (or no memory was left).
    bool create_arq();
    // Any thread: sends the bytes from the strand.
    void post_sync_write(std::vector<uint8_t> datagram);
    // Any thread: a datagram of this peer that reached the server's socket.
    void dispatch_datagram(std::vector<uint8_t> datagram);
    void set_server(std::weak_ptr<arq_server> owner);

    // Options: stored at once, applied to a live block on the strand.
    uint32_t interval() const { return interval_.load(); }
    void set_interval(uint32_t value);
    uint32_t resend() const { return resend_.load(); }
    void set_resend(uint32_t value);
    uint32_t sndwnd() const { return sndwnd_.load(); }
    void set_sndwnd(uint32_t value);
    uint32_t rcvwnd() const { return rcvwnd_.load(); }
    void set_rcvwnd(uint32_t value);
    uint32_t nocwnd() const { return nocwnd_.load(); }
    void set_nocwnd_option(uint32_t value);
    uint32_t stream() const { return stream_.load(); }
    void set_stream(uint32_t value);
    uint32_t split_limit() const { return splitLimit_.load(); }
    void set_split_limit(uint32_t value) { splitLimit_.store(value); }
    uint32_t send_limit() const { return sendLimit_.load(); }
    void set_send_limit(uint32_t value) { sendLimit_.store(value); }
    // The datagram buffer; a new size applies from the next receive.
    uint32_t buffer_size() const { return bufferSize_.load(); }
    void set_buffer_size(uint32_t size) { bufferSize_.store(size); }
    // The socket's buffer sizes: 0 (ERROR) when the socket cannot tell. A size set before the
    // socket opens is kept and applied when it opens.
    uint32_t rcvbuf();
    uint32_t sndbuf();
    void set_sock_rcvbuf_size(uint32_t bytes);
    void set_sock_sndbuf_size(uint32_t bytes);

    uint32_t number() const { return number_.load(); }
    void set_number(uint32_t number) { number_.store(number); }
    uint64_t silence_timeout() const { return silenceTimeout_; }

protected:
    // After the first successful close: the base leaves the registry.
    virtual void post_close_notification();
    // Strand: one complete message; false closes the connection.
    virtual bool on_message(const uint8_t* data, std::size_t length);
    // Strand: while true, received messages stay in the ARQ core, whose window then holds the
    // peer back; deliver_messages goes on once it is false again.
    virtual bool holds_messages() const { return false; }
    void deliver_messages();
    // Strand: the socket has just been closed.
    virtual void on_socket_closed() {}

    // Strand.
    void do_sync_write_data_impl(const uint8_t* data, std::size_t size);
    // False (ERROR naming `owner`) when no socket could be opened.
    bool open_socket(const boost::asio::ip::udp::endpoint& remote, const char* owner);
    void set_option();
    // Keeps the socket's local address for other threads to read.
    void note_local_endpoint();
    void start_read();
    void start_update_timer_once();
    void receive(void (*completion)(arq_listen_connection&, const boost::system::error_code&, std::size_t));
    // Strand: one received datagram of the peer, whatever socket it came through.
    void handle_datagram(const uint8_t* data, std::size_t bytes);
    void close_and_notify();
    void note_received() { lastReceive_ = monotonic_now(); }

    bool disconnect_requested() const { return disconnecting_.load(); }
    bool closing() const { return closing_.load(); }
    void set_reads_own_socket() { readsOwnSocket_ = true; }
    const std::vector<uint8_t>& read_buffer() const { return readBuffer_; }
    uint8_t* read_data() { return readBuffer_.data(); }
    const boost::asio::ip::udp::endpoint& remote_endpoint() const { return remote_; }
    void set_remote_endpoint(const boost::asio::ip::udp::endpoint& remote);
    arq_cb* control_block() const { return block_; }
    static uint64_t monotonic_now();

private:
    void apply_on_strand(void (*apply)(arq_listen_connection&));
    void handle_arq_connected_read(const boost::system::error_code& error, std::size_t bytes);
    void handle_update_timer(const boost::system::error_code& error);
    void start_update_timer();
    bool is_timeout(uint64_t now) const;
    void handle_close_socket();
    void apply_socket_buffer(bool receive, uint32_t bytes);
    // Strand: hands the bytes to the block in split_limit pieces.
    void send_chunks(const uint8_t* data, std::size_t length);
    static int arq_output(const char* data, int length, arq_cb* block, void* user);

    std::mutex socketMutex_;  // the socket's opening and closing against option calls from scripts
    boost::asio::ip::udp::socket socket_;
    boost::asio::ip::udp::endpoint remote_;
    boost::asio::ip::udp::endpoint sender_;
    mutable std::mutex addressMutex_;
    boost::asio::ip::udp::endpoint remoteCopy_;
    boost::asio::ip::udp::endpoint localCopy_;
    std::atomic<uint32_t> number_;
    arq_cb* block_ = nullptr;
    std::vector<uint8_t> readBuffer_;
    std::vector<uint8_t> messageBuffer_;
    std::atomic<uint32_t> bufferSize_{kDefaultReadBuffer};
    bool timerRunning_ = false;
    bool readsOwnSocket_ = false;
    std::atomic<bool> closing_{false};
    std::atomic<bool> disconnecting_{false};
    std::atomic<uint32_t> interval_{10};
    std::atomic<uint32_t> resend_{2};
    std::atomic<uint32_t> sndwnd_{32};
    std::atomic<uint32_t> rcvwnd_{64};
    std::atomic<uint32_t> nocwnd_{1};
    std::atomic<uint32_t> stream_{1};
    std::atomic<uint32_t> sendLimit_{0};
    std::atomic<uint32_t> splitLimit_{kDefaultSplitLimit};
    std::atomic<uint32_t> wantedRcvbuf_{204800};
    std::atomic<uint32_t> wantedSndbuf_{131072};
    const uint64_t silenceTimeout_;
    const uint64_t keepAliveInterval_;
    uint64_t lastSend_ = 0;
    uint64_t lastReceive_ = 0;
    uint64_t updatePeriodMs_;
    boost::asio::steady_timer updateTimer_;
    const bool fastFlush_;
    std::weak_ptr<arq_server> server_;
};

}  // namespace async
