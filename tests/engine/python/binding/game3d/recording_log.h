/*
 * Sits between the code under test and a real log, so output still reaches the harness while
 * chosen requests can be observed. Text, outputs and channel names go to the next log, whereas the
 * minimum level stays here and several other calls are ignored or answered with a constant.
 */
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/utils/i_log.h"

namespace zubo::python::testing {

// A log that passes every line on to another log, keeps the last minimum level it was given
// and answers the recent-lines request from `recent`, noting how many lines were asked for.
class RecordingLog final : public common::ILog {
public:
    // Holds a reference only, so the next log must outlive this one.
    explicit RecordingLog(common::ILog& next) : next(next) {}

    void PrintF(int32_t channel, int32_t level, const char* format, ...) override;
    void LogF(int32_t channel, int32_t level, const char* format, ...) override;
    void Log(int32_t channel, int32_t level, const char* text) override { next.Log(channel, level, text); }
    // The argument list is handed on unread, since it can be walked only once without va_copy.
    void LogV(int32_t channel, int32_t level, const char* format, va_list arguments) override {
        next.LogV(channel, level, format, arguments);
    }
    int32_t PushTrace(int32_t, const char*) override { return -1; }
    void PopTrace(int32_t, uint32_t) override {}
    void DumpTrace() override {}
    void GetTraceText(char* out, size_t outSize) override { next.GetTraceText(out, outSize); }
    void SetChannelName(int32_t channel, const char* name) override { next.SetChannelName(channel, name); }
    void EnableChannel(int32_t, bool) override {}
    int32_t GetKind() override { return 2; }
    void ReplayCache(int32_t maxLines, ReplayCallback callback, void* context) override;
    void SetThreadTag(int32_t, uint32_t) override {}
    void AddOutput(common::ILogOutput* output) override { next.AddOutput(output); }
    void RemoveOutput(common::ILogOutput* output) override { next.RemoveOutput(output); }
    common::ILogOutput* GetOutput(int32_t kind) override { return next.GetOutput(kind); }
    const char* GetLogFilePath() override { return ""; }
    // Stored but not forwarded, so the next log's own level is unchanged.
    void SetMinLevel(int32_t level) override { minLevel = level; }
    void UpdateOutputs() override {}

    int32_t minLevel = 0;
    // Starts at -2 so that a noted request for 0 or -1 lines differs from no request.
    int32_t askedLines = -2;
    std::vector<std::string> recent;

private:
    common::ILog& next;
};

}  // namespace zubo::python::testing
