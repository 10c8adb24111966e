#pragma once

// An Asio loop on a thread of its own for network tests and benchmarks, waiting with a limit,
// and send buffers made from text.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/streambuf.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "zorodero/common/send_buffer.h"

namespace zubo::testing {

class network_test_loop {
public:
    network_test_loop() : guard_(io_.get_executor()), thread_([this] { io_.run(); }) {}
    ~network_test_loop() {
        guard_.reset();
        io_.stop();
        thread_.join();
    }
    network_test_loop(const network_test_loop&) = delete;
    network_test_loop& operator=(const network_test_loop&) = delete;
    boost::asio::io_context& io() { return io_; }

private:
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard_;
    std::thread thread_;
};

// False when the condition still fails after the limit.
template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline async::send_buffer send_buffer_of(const std::string& text) {
    auto buffer = std::make_shared<boost::asio::streambuf>();
    buffer->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    return buffer;
}

}  // namespace zubo::testing
