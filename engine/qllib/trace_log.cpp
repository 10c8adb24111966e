#include "engine/qllib/trace_log.h"

#include <sys/time.h>
#include <unistd.h>

#include <ctime>

#include "engine/qllib/qllib_log.h"
#include "engine/utils/paths.h"

namespace zubo::qllib {

namespace {

// The writer wakes this often, as the multimedia timer ticked.
constexpr uint32_t kTickMs = 30;

// The local time of the second a thread last logged in: the time-zone lookup runs once a second,
// not once a line.
struct LocalSecond {
    time_t second = -1;
    tm local{};
};

// Appends "[year/month/day hour:minute:second:millisecond][process][thread] ".
void AppendPrefix(std::string& line, uint32_t processId) {
    thread_local LocalSecond cached;
    timeval now{};
    gettimeofday(&now, nullptr);
    if (now.tv_sec != cached.second) {
        localtime_r(&now.tv_sec, &cached.local);
        cached.second = now.tv_sec;
    }
    const tm& local = cached.local;
    char prefix[96];
    const int length = std::snprintf(prefix, sizeof(prefix), "[%d/%02d/%02d %02d:%02d:%02d:%03d][%d][%04d] ",
                                     local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                     local.tm_sec, static_cast<int>(now.tv_usec / 1000), static_cast<int>(processId),
                                     static_cast<int>(common::GetCurrentThreadId()));
    line.append(prefix, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

TraceLog::TraceLog(int minimumLevel, const std::string& path)
    : minimumLevel(minimumLevel), processId(static_cast<uint32_t>(getpid())) {
    file = std::fopen(common::ToSystemPath(path).c_str(), "a+");
    opened = file != nullptr;
    if (opened) {
        std::fseek(file, 0, SEEK_END);
    }
    writer.Start(&TraceLog::WriterEntry, this);
}

TraceLog::~TraceLog() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
    }
    tick.Set();
    writer.Join();
    stop = false;
    Flush();
    if (opened) {
        std::fclose(file);
    }
}

void TraceLog::Release() { delete this; }

bool TraceLog::Write(int level, std::string_view text) {
    if (level < minimumLevel) {
        return true;
    }
    if (!opened) {
        return false;
    }
    std::string line;
    line.reserve(text.size() + 64);
    AppendPrefix(line, processId);
    line += text;
    line += "\r\n";
    std::lock_guard<std::mutex> guard(lock);
    queue.push_back(std::move(line));
    return true;
}

uint32_t TraceLog::WriterEntry(void* self) {
    auto* log = static_cast<TraceLog*>(self);
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(log->lock);
            if (log->stop) {
                return 0;
            }
        }
        log->Flush();
        log->tick.Wait(kTickMs);
    }
}

void TraceLog::Flush() {
    if (!opened) {
        return;
    }
    for (;;) {
        std::string line;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (queue.empty()) {
                return;
            }
            line = std::move(queue.front());
            queue.pop_front();
        }
        std::fwrite(line.data(), 1, line.size(), file);
        std::fflush(file);
    }
}

}  // namespace zubo::qllib
