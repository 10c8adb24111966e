#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "zorodero/net/connection.h"

namespace async::common {

// A connection over TLS on one TCP socket, whichever side opened it: the handshake, reads into a
// fixed buffer, a queue of whole buffers with one write in flight, and the close. The
// SSL context, with its verification, belongs to whoever made the connection. Every step after
// start runs on the strand. The client side (ssl_connect_connection) is the one this program
// starts; no server accepts over TLS.
class ssl_listen_connection : public connection {
public:
    // One TLS record's plaintext: a read takes what the TLS layer holds in one call, where small
    // reads would pay a strand pass and an SSL call for every few bytes.
    static constexpr std::size_t read_buffer_size = 16384;
    using ssl_stream = boost::asio::ssl::stream<boost::asio::ip::tcp::socket>;

    ssl_listen_connection(boost::asio::io_context& io, boost::asio::ssl::context& context);
    ~ssl_listen_connection() override;

    // Any thread: posts the socket's close; true only for the call that closed it.
    bool close() override;
    void do_async_write_data(send_buffer buffer, bool reliable, uint8_t channel) override;
    void do_async_write_data(send_buffer buffer) override;
    void do_disconnect() override;
    // Any thread: the addresses the socket had once connected; empty and 0 before and after.
    std::string remote_addr() override;
    uint16_t remote_port() override;
    std::string local_addr() override;
    uint16_t local_port() override;

    ssl_stream& stream() { return stream_; }

protected:
    // Strand: the socket is closed; runs once.
    virtual void on_closed() {}
    virtual void handle_read(const boost::system::error_code& error, std::size_t bytes) = 0;
    // The default ends the connection on a failed write: the stream is broken after one.
    virtual void handle_write(const boost::system::error_code& error);
    virtual void on_handshake_done() {}
    virtual void on_handshake_error();

    void start_handshake(boost::asio::ssl::stream_base::handshake_type side);
    // Strand: one read into the read buffer, completing in handle_read; nothing once closed.
    void arm_read();
    const char* read_data() const { return readBuffer_.data(); }
    // I/O thread, once the socket is connected: keeps its addresses for other threads.
    void remember_endpoints();
    // Strand: closes the socket, ignoring what fails.
    void close_socket();

private:
    void handle_handshake(const boost::system::error_code& error);
    void start_write();
    void do_close();

    ssl_stream stream_;
    std::vector<char> readBuffer_;
    std::deque<send_buffer> queue_;
    uint32_t queuedBytes_ = 0;
    bool writing_ = false;
    mutable std::mutex endpointMutex_;
    boost::asio::ip::tcp::endpoint remote_;
    boost::asio::ip::tcp::endpoint local_;
};

}  // namespace async::common
