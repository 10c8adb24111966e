#include "zorodero/common/cache_log_stream.h"

#include <time.h>

#include <chrono>
#include <iomanip>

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

std::string_view BaseName(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

void write_log_head(std::ostream& out, std::string_view level, std::string_view sourcePath, uint32_t line,
                    int64_t time100ns, uint32_t threadId) {
    const time_t seconds = static_cast<time_t>(time100ns / kTicksPerSecond);
    const int milliseconds = static_cast<int>((time100ns / kTicksPerMillisecond) % 1000);
    tm local{};
    localtime_r(&seconds, &local);
    char clock[16];
    strftime(clock, sizeof(clock), "%H:%M:%S.", &local);

    out << "zorodero " << level << ' ' << clock;
    out.fill('0');
    out << std::setw(3) << milliseconds << ' ';
    if (threadId == 0) {
        out << "{Not-any-thread}";
    } else {
        out << std::hex << threadId << std::dec;
    }
    out << ' ' << BaseName(sourcePath) << ':' << line << ' ';
}

CacheLogStream::CacheLogStream(log_cache* cache, std::string_view level, std::string_view sourcePath, uint32_t line)
    : cache_(cache) {
    write_log_head(*this, level, sourcePath, line, NowIn100ns(), zubo::common::GetCurrentThreadId());
}

CacheLogStream::~CacheLogStream() { cache_->push(view()); }

}  // namespace async
