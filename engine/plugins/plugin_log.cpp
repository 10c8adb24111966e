#include "engine/plugins/plugin_log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/utils/log_front.h"

namespace zubo::plugins {

namespace {

constexpr size_t kLineSize = 1024;

}  // namespace

void EngineLogInterface::Error(const char* text) { common::LogError("%s", text); }

void EngineLogInterface::Warning(const char* text) { common::LogWarning("%s", text); }

void EngineLogInterface::Message(int32_t level, const char* text) { common::LogMessage(level, "%s", text); }

void PluginLog::Install(std::shared_ptr<LogInterface> adapter) {
    std::lock_guard<std::mutex> guard(mutex);
    installed = std::move(adapter);
}

void PluginLog::Write(Kind kind, const char* format, va_list arguments) {
    std::shared_ptr<LogInterface> adapter;
    {
        std::lock_guard<std::mutex> guard(mutex);
        adapter = installed;
    }
    if (adapter == nullptr) {
        return;
    }
    char line[kLineSize];
    std::vsnprintf(line, sizeof(line), format, arguments);
    switch (kind) {
        case Kind::kInfo:
            adapter->Message(0, line);
            break;
        case Kind::kError:
            adapter->Error(line);
            break;
        case Kind::kWarning:
            adapter->Warning(line);
            break;
    }
}

void PluginLog::Info(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Write(Kind::kInfo, format, arguments);
    va_end(arguments);
}

void PluginLog::Error(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Write(Kind::kError, format, arguments);
    va_end(arguments);
}

void PluginLog::Warning(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Write(Kind::kWarning, format, arguments);
    va_end(arguments);
}

}  // namespace zubo::plugins
