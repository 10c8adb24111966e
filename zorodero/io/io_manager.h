#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace async {

// The networking library's event loop, the thread that runs it, and the main thread's poll that
// drains what the I/O side queued for the scripts.
class io_manager {
public:
    static io_manager& instance();

    io_manager();
    virtual ~io_manager();
    io_manager(const io_manager&) = delete;
    io_manager& operator=(const io_manager&) = delete;

    // Starts the I/O thread; nothing when running. Works again after stop.
    void start();
    // Stops the loop (pending handlers are dropped) and joins the thread, with the interpreter
    // lock released meanwhile when the caller holds it.
    void stop();
    // Main thread, interpreter lock held: the queued calls, the due timers, the queued callbacks.
    // A pass that did (almost) nothing pauses, with the lock released, unless noWait. Returns
    // whether the manager is running. An exception of a drained item leaves here.
    bool poll(bool noWait = false);

    bool running() const { return running_.load(); }
    uint32_t get_thread_num() const { return threadCount_; }
    int32_t get_loop_time() const { return loopTime_; }
    void set_loop_time(int32_t microseconds) { loopTime_ = microseconds; }

    // Every server, connection, resolver and timer of the library is built on this loop.
    boost::asio::io_context& get_io_service();

private:
    struct threads;

    void wait();
    void join_threads();

    std::atomic<bool> running_{false};
    uint32_t threadCount_ = 1;
    int32_t loopTime_ = 0;
    std::unique_ptr<threads> threads_;
};

}  // namespace async
