#include "tests/engine/python/support/capture_log.h"

#include <cstdio>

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

void CaptureLog::Record(int32_t channel, int32_t level, const std::string& text) {
    std::lock_guard<std::mutex> guard(mutex);
    lines.push_back({channel, level, text});
    if (echo) {
        std::string shown = text;
        if (shown.empty() || shown.back() != '\n') {
            shown.push_back('\n');
        }
        std::fputs(shown.c_str(), stdout);
        std::fflush(stdout);
    }
}

void CaptureLog::PrintF(int32_t channel, int32_t level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogV(channel, level, format, arguments);
    va_end(arguments);
}

void CaptureLog::LogF(int32_t channel, int32_t level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogV(channel, level, format, arguments);
    va_end(arguments);
}

void CaptureLog::Log(int32_t channel, int32_t level, const char* text) {
    Record(channel, level, text != nullptr ? text : "");
}

void CaptureLog::LogV(int32_t channel, int32_t level, const char* format, va_list arguments) {
    char text[4096];
    std::vsnprintf(text, sizeof(text), format, arguments);
    Record(channel, level, text);
}

void CaptureLog::GetTraceText(char* out, size_t outSize) {
    if (outSize > 0) {
        out[0] = '\0';
    }
}

void CaptureLog::SetChannelName(int32_t channel, const char* name) {
    std::lock_guard<std::mutex> guard(mutex);
    channelNames[channel] = name != nullptr ? name : "";
}

void CaptureLog::AddOutput(common::ILogOutput* output) {
    std::lock_guard<std::mutex> guard(mutex);
    active.insert(output);
}

void CaptureLog::RemoveOutput(common::ILogOutput* output) {
    std::lock_guard<std::mutex> guard(mutex);
    active.erase(output);
}

common::ILogOutput* CaptureLog::GetOutput(int32_t kind) {
    std::lock_guard<std::mutex> guard(mutex);
    std::unique_ptr<common::ILogOutput>& output = outputs[kind];
    if (output == nullptr) {
        output = std::make_unique<NullOutput>();
    }
    return output.get();
}

std::vector<CapturedLine> CaptureLog::Lines() const {
    std::lock_guard<std::mutex> guard(mutex);
    return lines;
}

void CaptureLog::Clear() {
    std::lock_guard<std::mutex> guard(mutex);
    lines.clear();
}

std::string CaptureLog::ChannelName(int32_t channel) const {
    std::lock_guard<std::mutex> guard(mutex);
    auto found = channelNames.find(channel);
    return found != channelNames.end() ? found->second : std::string();
}

bool CaptureLog::IsOutputActive(int32_t kind) const {
    std::lock_guard<std::mutex> guard(mutex);
    auto found = outputs.find(kind);
    return found != outputs.end() && active.count(found->second.get()) != 0;
}

size_t CaptureLog::Count(const std::string& fragment) const {
    std::lock_guard<std::mutex> guard(mutex);
    size_t count = 0;
    for (const CapturedLine& line : lines) {
        if (line.text.find(fragment) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

}  // namespace zubo::python::testing
