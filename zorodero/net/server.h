#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace async {

// A listening endpoint, always owned through shared pointers. The server kinds call the base's
// start and stop first, then begin or end their own work.
class server : public std::enable_shared_from_this<server> {
public:
    enum : uint32_t { created = 0, running = 1, stopped = 2 };

    explicit server(boost::asio::io_context& io) : io_service(&io) {}
    virtual ~server() = default;
    server(const server&) = delete;
    server& operator=(const server&) = delete;

    // Running, and kept alive by the server registry.
    virtual void start();
    virtual void stop();

    uint32_t get_state() const { return state.load(); }
    boost::asio::io_context& get_io_service() { return *io_service; }

protected:
    boost::asio::io_context* const io_service;
    std::atomic<uint32_t> state{created};
};

}  // namespace async
