/*
 * Builds one log line as a stream and files it on destruction. The constructor takes the time and
 * the thread id and lets write_log_head format the head into the stream; the caller then streams
 * its text, and the destructor pushes the whole line into the cache.
 */
#include "zorodero/common/cache_log_stream.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <string>
#include <tuple>

#include "engine/utils/thread.h"
#include "zorodero/common/log_cache.h"

namespace async {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMillisecond = 10000;

int64_t NowIn100ns() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Both separators count, so "a/b\\c.cpp" gives "c.cpp". A path without a separator comes back
// whole, and one that ends in a separator gives an empty name.
std::string_view BaseName(std::string_view path) {
    size_t start = path.size();
    while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\') {
        --start;
    }
    return path.substr(start);
}

}  // namespace

void write_log_head(std::ostream& out, std::string_view level, std::string_view sourcePath, uint32_t line,
                    int64_t time100ns, uint32_t threadId) {
    const time_t seconds = static_cast<time_t>(time100ns / kTicksPerSecond);
    // For 12345678 units, seconds is 1 and milliseconds is 1234 % 1000 = 234.
    const int milliseconds = static_cast<int>((time100ns / kTicksPerMillisecond) % 1000);
    tm local{};
    localtime_r(&seconds, &local);
    // Every line pays for its head: it is put together here and streamed in one write.
    char clock[] = "00:00:00.000 ";
    // Each entry is a position in clock, a value and its digit count. Digits are filled from the
    // right: minute 7 at position 3 puts '7' at index 4 and '0' at index 3.
    for (const auto& [at, value, digits] : {std::tuple{0, local.tm_hour, 2}, std::tuple{3, local.tm_min, 2},
                                            std::tuple{6, local.tm_sec, 2}, std::tuple{9, milliseconds, 3}}) {
        for (int i = digits - 1, rest = value; i >= 0; --i, rest /= 10) {
            clock[at + i] = static_cast<char>('0' + rest % 10);
        }
    }
    char thread[sizeof("{Not-any-thread}")] = "{Not-any-thread}";
    std::string_view threadText = thread;
    if (threadId != 0) {
        // At most eight hexadecimal digits overwrite the start of the placeholder. to_chars adds
        // no terminator, so the view is cut at its end pointer.
        const auto end = std::to_chars(thread, thread + sizeof(thread), threadId, 16).ptr;
        threadText = std::string_view(thread, static_cast<size_t>(end - thread));
    }
    char number[16];
    const auto numberEnd = std::to_chars(number, number + sizeof(number), line).ptr;

    std::string head;
    head.reserve(64 + level.size() + sourcePath.size());
    head.append("zorodero ").append(level).append(" ").append(clock, sizeof(clock) - 1).append(threadText);
    head.append(" ").append(BaseName(sourcePath)).append(":").append(number, numberEnd).append(" ");
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.fill('0');
}

CacheLogStream::CacheLogStream(log_cache* cache, std::string_view level, std::string_view sourcePath, uint32_t line)
    : cache_(cache) {
    write_log_head(*this, level, sourcePath, line, NowIn100ns(), zubo::common::GetCurrentThreadId());
}

// The stream base is still alive in this destructor body, so view() can be read without a copy.
// The cache has to outlive the stream.
CacheLogStream::~CacheLogStream() { cache_->push(view()); }

}  // namespace async
