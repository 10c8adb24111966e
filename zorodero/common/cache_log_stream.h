#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string_view>

#include "zorodero/common/log_cache.h"

namespace async {

// Writes the head of a library log line: "zorodero ", the level word, the local time as
// "HH:MM:SS.mmm", the thread id in lowercase hexadecimal ("{Not-any-thread}" for 0), the source
// file's base name, ':' and the line, each followed by a blank. `time100ns` counts 100-nanosecond
// units since 1970-01-01. Integers streamed afterwards come out in decimal with '0' as the fill.
void write_log_head(std::ostream& out, std::string_view level, std::string_view sourcePath, uint32_t line,
                    int64_t time100ns, uint32_t threadId);

// One log line under construction: the constructor writes the head for the calling thread and the
// current time, and the line is filed into its cache when the statement that made it ends.
class CacheLogStream : public std::ostringstream {
public:
    CacheLogStream(log_cache* cache, std::string_view level, std::string_view sourcePath, uint32_t line);
    ~CacheLogStream() override;

private:
    log_cache* cache_;
};

}  // namespace async

// Files one line at the level "INFO", "WARNING" or "ERROR" from the calling source place:
// ZORODERO_LOG("ERROR") << "async::tcp_server::bind" << " bind the same host";
#define ZORODERO_LOG(level) ::async::CacheLogStream(&::async::log_cache_instance(), level, __FILE__, __LINE__)
