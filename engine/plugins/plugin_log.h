#pragma once

// A plug-in module's log: the module installs one adapter (the engine log's, or a test's), and its code
// writes through the three helpers, which format into a line of at most 1023 characters and hand it over
// as text. Nothing is written while no adapter is installed. Any thread.

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zubo::plugins {

class LogInterface {
public:
    virtual ~LogInterface() = default;
    virtual void Error(const char* text) = 0;
    virtual void Warning(const char* text) = 0;
    virtual void Message(int32_t level, const char* text) = 0;
};

// The engine log's error, warning and levelled lines, the text never read as a format.
class EngineLogInterface final : public LogInterface {
public:
    void Error(const char* text) override;
    void Warning(const char* text) override;
    void Message(int32_t level, const char* text) override;
};

class PluginLog {
public:
    // Null takes the adapter away.
    void Install(std::shared_ptr<LogInterface> adapter);

    // Information goes to Message at level 0.
    void Info(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Warning(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    enum class Kind { kInfo, kError, kWarning };
    void Write(Kind kind, const char* format, va_list arguments);

    std::mutex mutex;
    std::shared_ptr<LogInterface> installed;
};

}  // namespace zubo::plugins
