#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace async {

// The process-wide memory of the networking library's log lines: a fixed ring of the most recent
// lines, which the scripts take out and print. Lines are filed from any thread; a full ring drops
// its oldest line, so filing never fails and never waits for a file or the console.
class log_cache {
public:
    // One slot always stays free, so the ring holds capacity - 1 lines.
    static constexpr std::size_t capacity = 2048;

    log_cache();
    log_cache(const log_cache&) = delete;
    log_cache& operator=(const log_cache&) = delete;

    void push(std::string_view line);
    // Empties out, then copies every cached line into it, oldest first, leaving the ring empty.
    void take_all(std::vector<std::string>& out);

private:
    std::mutex mutex_;
    // Allocated once; a slot keeps its storage between lines.
    std::vector<std::string> slots_;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
};

// The one cache every line of the library goes to, made on first use.
log_cache& log_cache_instance();

}  // namespace async
