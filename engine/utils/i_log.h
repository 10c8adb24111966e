#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace zubo::common {

class ILogOutput;

// The engine log: numbered channels (0 to 31) with names and enable bits, a minimum
// level, a per-thread context stack and a list of outputs. The start-up log cache
// implements the same interface (kind 1); the log module's log is kind 2.
class ILog {
public:
    using ReplayCallback = void (*)(const char* line, void* context);

    // A raw line without prefix; only the level is tested.
    virtual void PrintF(int32_t channel, int32_t level, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    virtual void LogF(int32_t channel, int32_t level, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    virtual void Log(int32_t channel, int32_t level, const char* text) = 0;
    virtual void LogV(int32_t channel, int32_t level, const char* format, va_list arguments)
        __attribute__((format(printf, 4, 0))) = 0;

    // Returns the new depth, or -1 when the stack is full or the channel disabled.
    virtual int32_t PushTrace(int32_t channel, const char* text) = 0;
    virtual void PopTrace(int32_t depth, uint32_t threadId) = 0;
    virtual void DumpTrace() = 0;
    // Copies the top context text into out (at most outSize bytes with the terminator).
    virtual void GetTraceText(char* out, size_t outSize) = 0;

    virtual void SetChannelName(int32_t channel, const char* name) = 0;
    // A negative channel enables or disables every channel.
    virtual void EnableChannel(int32_t channel, bool enable) = 0;
    virtual int32_t GetKind() = 0;
    // Calls back for each of the last maxLines kept lines, oldest first.
    virtual void ReplayCache(int32_t maxLines, ReplayCallback callback, void* context) = 0;
    // Kind 0 to 3 tags the thread "M", "G", "L", "V".
    virtual void SetThreadTag(int32_t kind, uint32_t threadId) = 0;

    virtual void AddOutput(ILogOutput* output) = 0;
    virtual void RemoveOutput(ILogOutput* output) = 0;
    // 0 file, 1 window, 2 console, 3 socket, any other the debugger-string output.
    virtual ILogOutput* GetOutput(int32_t kind) = 0;
    virtual const char* GetLogFilePath() = 0;
    virtual void SetMinLevel(int32_t level) = 0;
    virtual void UpdateOutputs() = 0;

    virtual ~ILog() = default;
};

}  // namespace zubo::common
