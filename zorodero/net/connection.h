#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "zorodero/common/send_buffer.h"

namespace boost::asio {
class io_context;
}

namespace async {

struct connection_strand;

// One link to one peer, always owned through shared pointers. Every handler of a connection runs
// on its strand and binds a shared pointer to it, so it lives until its last handler has run.
class connection : public std::enable_shared_from_this<connection> {
public:
    explicit connection(boost::asio::io_context& io);
    virtual ~connection();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    // Begins receiving.
    virtual void start() = 0;
    // Marks the connection closed once and schedules the transport's teardown; true only for the
    // call that closed it. Any thread.
    virtual bool close() = 0;
    // Strand: queue or send one buffer; reliable and channel matter to UDP only.
    virtual void do_async_write_data(send_buffer buffer, bool reliable, uint8_t channel) = 0;
    virtual void do_async_write_data(send_buffer buffer) = 0;
    // Strand: close once; TCP lets the data already accepted go out first.
    virtual void do_disconnect() = 0;
    // Empty text or 0 when not available. Any thread.
    virtual std::string remote_addr() = 0;
    virtual uint16_t remote_port() = 0;
    virtual std::string local_addr() = 0;
    virtual uint16_t local_port() = 0;
    // Switches ARQ's congestion window; other transports ignore it.
    virtual void set_nocwnd(bool off) {}

    // Any thread: post the write (or the disconnect) onto the strand, in the order issued.
    void async_write_data(send_buffer buffer);
    void async_write_data(send_buffer buffer, bool reliable, uint8_t channel);
    void async_disconnect();
    // Any thread: the service's held input may go on; resume_input runs on the strand.
    void async_resume_input();

    // Enters the connection registry, which numbers the connection and keeps it alive.
    void add_to_manager();
    void remove_from_manager();
    static void add_read_bytes(uint32_t count);
    static void add_write_bytes(uint32_t count);

    uint32_t id() const { return id_.load(std::memory_order_relaxed); }
    void set_id(uint32_t id) { id_.store(id, std::memory_order_relaxed); }
    connection_strand& strand() { return *strand_; }

protected:
    // Strand: goes on with the input its service held while its calls waited; a connection that
    // stopped reading for it reads again.
    virtual void resume_input() {}
    // True for the one caller that moved the connection from open to closed.
    bool mark_closed();
    bool is_closed() const { return closed_.load(); }

private:
    std::shared_ptr<connection_strand> strand_;
    std::atomic<uint32_t> id_{0};
    std::atomic<bool> closed_{false};
};

}  // namespace async
