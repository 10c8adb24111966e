#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/log/log_channels.h"
#include "engine/utils/critical_section.h"
#include "engine/utils/i_log.h"

namespace zubo::common {

// The start-up log cache (kind 1): formats accepted lines as the log does and keeps
// the 40 most recent in memory until the real log takes over and they are replayed.
class LogCache final : public ILog {
public:
    static constexpr int32_t kKind = 1;
    static constexpr size_t kKeptLines = 40;
    static constexpr size_t kTextSize = 4096;

    static LogCache& Instance();

    LogCache();
    ~LogCache() override;
    LogCache(const LogCache&) = delete;
    LogCache& operator=(const LogCache&) = delete;

    void PrintF(int32_t channel, int32_t level, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void LogF(int32_t channel, int32_t level, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void Log(int32_t channel, int32_t level, const char* text) override;
    void LogV(int32_t channel, int32_t level, const char* format, va_list arguments) override
        __attribute__((format(printf, 4, 0)));

    int32_t PushTrace(int32_t channel, const char* text) override { return -1; }
    void PopTrace(int32_t depth, uint32_t threadId) override {}
    void DumpTrace() override {}
    void GetTraceText(char* out, size_t outSize) override {}

    void SetChannelName(int32_t channel, const char* name) override { channels.SetName(channel, name); }
    void EnableChannel(int32_t channel, bool enable) override { channels.Enable(channel, enable); }
    int32_t GetKind() override { return kKind; }
    // Copies the lines under the lock and calls back after releasing it.
    void ReplayCache(int32_t maxLines, ReplayCallback callback, void* context) override;
    void SetThreadTag(int32_t kind, uint32_t threadId) override {}

    void AddOutput(ILogOutput* output) override {}
    void RemoveOutput(ILogOutput* output) override {}
    ILogOutput* GetOutput(int32_t kind) override { return nullptr; }
    const char* GetLogFilePath() override { return nullptr; }
    void SetMinLevel(int32_t level) override { channels.SetMinLevel(level); }
    void UpdateOutputs() override {}

private:
    void Keep(const char* line);

    LogChannels channels;
    CriticalSection lock;
    // a ring: the oldest line sits at head
    std::array<std::string, kKeptLines> lines;
    size_t head = 0;
    size_t count = 0;
};

// The start-up log cache (kind 1), which receives lines until the log module takes over.
ILog* GetStartupLogCache();

}  // namespace zubo::common
