#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

namespace async {

class connection;

// The process-wide registry of live connections: it keeps each alive until it is removed, numbers
// every registration, closes them all at stop, and counts the bytes all connections move.
class connection_manager {
public:
    static connection_manager& instance();

    connection_manager() = default;
    virtual ~connection_manager() = default;
    connection_manager(const connection_manager&) = delete;
    connection_manager& operator=(const connection_manager&) = delete;

    // Stores the new registration count in the connection's id.
    void add_connection(const std::shared_ptr<connection>& added);
    void remove_connection(const std::shared_ptr<connection>& removed);
    // Closes every registered connection; each removes itself once its teardown ran.
    void stop_all();
    void set_nocwnd_rt(bool off);
    std::size_t size() const;

    void add_read_bytes(uint32_t count) { readBytes_.fetch_add(count, std::memory_order_relaxed); }
    void add_write_bytes(uint32_t count) { writeBytes_.fetch_add(count, std::memory_order_relaxed); }
    uint32_t get_read_bytes() const { return readBytes_.load(std::memory_order_relaxed); }
    uint32_t get_write_bytes() const { return writeBytes_.load(std::memory_order_relaxed); }
    void reset_read_bytes() { readBytes_.store(0, std::memory_order_relaxed); }
    void reset_write_bytes() { writeBytes_.store(0, std::memory_order_relaxed); }

private:
    // What is registered now, copied so that no connection is called under the lock.
    std::set<std::shared_ptr<connection>> snapshot() const;

    mutable std::mutex mutex_;
    std::set<std::shared_ptr<connection>> connections_;
    uint32_t history_num_ = 0;
    std::atomic<uint32_t> readBytes_{0};
    std::atomic<uint32_t> writeBytes_{0};
};

}  // namespace async
