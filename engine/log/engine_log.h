#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/log/log_channels.h"
#include "engine/utils/critical_section.h"
#include "engine/utils/i_log.h"

namespace zubo::common {

// The log module's log (kind 2): filters by level and channel, stamps each line with the
// time of day, the writer's thread tag and the channel name, and hands it to the outputs.
// Writes to outputs and output-list changes are serialised process-wide. (A class named
// Log could not have its Log operation, hence the name.)
class EngineLog : public ILog {
public:
    static constexpr int32_t kKind = 2;
    static constexpr int32_t kMaxTraceDepth = 20;
    static constexpr size_t kTextSize = 4096;
    static constexpr size_t kPrefixSize = 64;

    // The process-wide log, created on first use.
    static EngineLog& Instance();

    EngineLog();
    ~EngineLog() override;
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;

    void PrintF(int32_t channel, int32_t level, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void LogF(int32_t channel, int32_t level, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void Log(int32_t channel, int32_t level, const char* text) override;
    void LogV(int32_t channel, int32_t level, const char* format, va_list arguments) override
        __attribute__((format(printf, 4, 0)));

    int32_t PushTrace(int32_t channel, const char* text) override;
    void PopTrace(int32_t depth, uint32_t threadId) override;
    void DumpTrace() override;
    void GetTraceText(char* out, size_t outSize) override;

    void SetChannelName(int32_t channel, const char* name) override;
    void EnableChannel(int32_t channel, bool enable) override;
    int32_t GetKind() override;
    void ReplayCache(int32_t maxLines, ReplayCallback callback, void* context) override;
    void SetThreadTag(int32_t kind, uint32_t threadId) override;

    void AddOutput(ILogOutput* output) override;
    void RemoveOutput(ILogOutput* output) override;
    ILogOutput* GetOutput(int32_t kind) override;
    const char* GetLogFilePath() override;
    void SetMinLevel(int32_t level) override;
    void UpdateOutputs() override;

private:
    struct TraceRecord {
        int32_t channel;
        uint32_t threadId;
        char prefix[kPrefixSize];
        char text[kTextSize];
        bool dumped;
    };

    void BuildPrefix(int32_t channel, char (&prefix)[kPrefixSize]);
    char ThreadTag(uint32_t threadId);
    void WriteToOutputs(int32_t channel, const char* prefix, const char* text);

    LogChannels channels;
    std::array<TraceRecord, kMaxTraceDepth> traceRecords{};
    int32_t traceDepth = 0;
    // Guards the trace stack and the thread tags.
    CriticalSection lock;
    std::vector<ILogOutput*> outputs;
    std::map<uint32_t, char> threadTags;
};

}  // namespace zubo::common
