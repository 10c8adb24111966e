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

std::shared_ptr<LogInterface> PluginLog::Installed() {
    std::lock_guard<std::mutex> guard(mutex);
    return installed;
}

void PluginLog::Info(const char* format, ...) {
    if (const std::shared_ptr<LogInterface> adapter = Installed()) {
        char line[kLineSize];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof(line), format, arguments);
        va_end(arguments);
        adapter->Message(0, line);
    }
}

void PluginLog::Error(const char* format, ...) {
    if (const std::shared_ptr<LogInterface> adapter = Installed()) {
        char line[kLineSize];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof(line), format, arguments);
        va_end(arguments);
        adapter->Error(line);
    }
}

void PluginLog::Warning(const char* format, ...) {
    if (const std::shared_ptr<LogInterface> adapter = Installed()) {
        char line[kLineSize];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof(line), format, arguments);
        va_end(arguments);
        adapter->Warning(line);
    }
}

}  // namespace zubo::plugins
