#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/utils/i_log.h"
#include "engine/utils/i_log_output.h"

namespace zubo::python::testing {

struct CapturedLine {
    int32_t channel;
    int32_t level;
    std::string text;
};

// A log that keeps every line with its channel and level, optionally echoing it to standard
// output, and owns one do-nothing output per kind so that outputs can be switched.
class CaptureLog final : public common::ILog {
public:
    explicit CaptureLog(bool echo = false);
    ~CaptureLog() override;

    void PrintF(int32_t channel, int32_t level, const char* format, ...) override;
    void LogF(int32_t channel, int32_t level, const char* format, ...) override;
    void Log(int32_t channel, int32_t level, const char* text) override;
    void LogV(int32_t channel, int32_t level, const char* format, va_list arguments) override;
    int32_t PushTrace(int32_t, const char*) override { return -1; }
    void PopTrace(int32_t, uint32_t) override {}
    void DumpTrace() override {}
    void GetTraceText(char* out, size_t outSize) override;
    void SetChannelName(int32_t channel, const char* name) override;
    void EnableChannel(int32_t, bool) override {}
    int32_t GetKind() override { return 2; }
    void ReplayCache(int32_t, ReplayCallback, void*) override {}
    void SetThreadTag(int32_t, uint32_t) override {}
    void AddOutput(common::ILogOutput* output) override;
    void RemoveOutput(common::ILogOutput* output) override;
    common::ILogOutput* GetOutput(int32_t kind) override;
    const char* GetLogFilePath() override { return ""; }
    void SetMinLevel(int32_t) override {}
    void UpdateOutputs() override {}

    std::vector<CapturedLine> Lines() const;
    void Clear();
    std::string ChannelName(int32_t channel) const;
    bool IsOutputActive(int32_t kind) const;
    // Lines whose text contains the fragment.
    size_t Count(const std::string& fragment) const;

private:
    class NullOutput;

    void Record(int32_t channel, int32_t level, const std::string& text);

    bool echo;
    mutable std::mutex mutex;
    std::vector<CapturedLine> lines;
    std::map<int32_t, std::string> channelNames;
    std::map<int32_t, std::unique_ptr<common::ILogOutput>> outputs;
    std::set<common::ILogOutput*> active;
};

}  // namespace zubo::python::testing
