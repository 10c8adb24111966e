#pragma once

namespace zubo::win32 {

// Where the host's own messages go.
class IHostLogSink {
public:
    virtual ~IHostLogSink() = default;
    virtual void Write(const char* line) = 0;
};

// Null drops the host's messages (the default).
void SetHostLogSink(IHostLogSink* sink);
// Formats into 1,024 bytes (longer text is cut) and hands the line to the sink.
void HostLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zubo::win32
