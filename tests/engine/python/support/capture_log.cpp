/*
 * Extends the recording log with an optional echo to standard output and a switchable set of
 * outputs. An output is created on the first request for its kind and kept for the log's lifetime,
 * while a separate set notes which ones are active. One mutex guards both.
 */
#include "tests/engine/python/support/capture_log.h"

#include <cstdio>
#include <string>

namespace zubo::python::testing {

class CaptureLog::NullOutput final : public common::ILogOutput {
public:
    void Write(int32_t, const char*, const char*) override {}
    void SetOption(const char*, const char*) override {}
    int32_t Open() override { return 0; }
    int32_t Close() override { return 0; }
    void Update() override {}
    const char* GetPath() override { return nullptr; }
};

CaptureLog::CaptureLog(bool echo) : echo(echo) {}

CaptureLog::~CaptureLog() = default;

void CaptureLog::PrintF(int32_t channel, int32_t level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogV(channel, level, format, arguments);
    va_end(arguments);
}

void CaptureLog::Log(int32_t channel, int32_t level, const char* text) {
    RecordingLog::Log(channel, level, text);
    if (echo) {
        // Null text is echoed as an empty line, and a newline is added only where the text lacks
        // one.
        std::string shown = text != nullptr ? text : "";
        if (shown.empty() || shown.back() != '\n') {
            shown.push_back('\n');
        }
        std::fputs(shown.c_str(), stdout);
        std::fflush(stdout);
    }
}

void CaptureLog::AddOutput(common::ILogOutput* output) {
    std::lock_guard<std::mutex> guard(outputLock);
    active.insert(output);
}

void CaptureLog::RemoveOutput(common::ILogOutput* output) {
    std::lock_guard<std::mutex> guard(outputLock);
    active.erase(output);
}

common::ILogOutput* CaptureLog::GetOutput(int32_t kind) {
    std::lock_guard<std::mutex> guard(outputLock);
    // Indexing creates an empty slot for a new kind. Later calls return the same pointer, which
    // the active set relies on.
    std::unique_ptr<common::ILogOutput>& output = outputs[kind];
    if (output == nullptr) {
        output = std::make_unique<NullOutput>();
    }
    return output.get();
}

bool CaptureLog::IsOutputActive(int32_t kind) const {
    std::lock_guard<std::mutex> guard(outputLock);
    // Uses find so that asking about an unrequested kind creates nothing and answers false.
    auto found = outputs.find(kind);
    return found != outputs.end() && active.count(found->second.get()) != 0;
}

}  // namespace zubo::python::testing
