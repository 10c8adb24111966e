#pragma once

// A plain UDP socket of the test thread that crafts and reads ARQ datagrams, waiting with a limit.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/network_test_loop.h"
#include "zorodero/net/arq/arq_datagrams.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/net/connection_manager.h"

namespace zubo::testing {

using datagram = std::vector<uint8_t>;

class udp_test_peer {
public:
    udp_test_peer() : socket_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) { socket_.non_blocking(true); }

    void send(const datagram& data, const boost::asio::ip::udp::endpoint& to) {
        socket_.send_to(boost::asio::buffer(data), to);
    }
    // The next datagram, or nothing after the limit.
    std::optional<datagram> receive(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        datagram buffer(2048);
        for (;;) {
            boost::system::error_code error;
            const std::size_t bytes = socket_.receive_from(boost::asio::buffer(buffer), sender_, 0, error);
            if (!error) {
                buffer.resize(bytes);
                return buffer;
            }
            if (std::chrono::steady_clock::now() > end) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Nothing waiting now.
    bool idle() {
        datagram buffer(2048);
        boost::system::error_code error;
        socket_.receive_from(boost::asio::buffer(buffer), sender_, 0, error);
        return error == boost::asio::error::would_block;
    }
    const boost::asio::ip::udp::endpoint& sender() const { return sender_; }
    boost::asio::ip::udp::endpoint endpoint() const { return socket_.local_endpoint(); }

private:
    boost::asio::io_context io_;
    boost::asio::ip::udp::socket socket_;
    boost::asio::ip::udp::endpoint sender_;
};

// One loop for the whole run: the connection registry keeps connections (and their timers) until
// the process ends, so the loop must outlive it; made first, it is destroyed last. The crypto
// library starts before it, so that its end-of-process cleanup runs after the loop's thread ended.
inline boost::asio::io_context& shared_io() {
    static bool cryptoFirst = (async::arq_cookie_prepare(), true);
    (void)cryptoFirst;
    static network_test_loop loop;
    static bool registryAfterLoop = (async::connection_manager::instance(), true);
    (void)registryAfterLoop;
    return loop.io();
}

// The library's log lines since the last call, joined.
inline std::string take_log() {
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);
    std::string joined;
    for (const auto& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

}  // namespace zubo::testing
