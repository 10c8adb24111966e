#pragma once

#include <memory>

namespace zubo::fx {

// Where the effect library writes its messages; the texts are written as they are.
class LogInterface {
public:
    virtual ~LogInterface() = default;
    virtual void Error(const char* text) = 0;
    virtual void Warning(const char* text) = 0;
    virtual void Message(int level, const char* text) = 0;
};

// The process-wide sink; empty until one is installed.
std::shared_ptr<LogInterface> GetLogInterface();
void SetLogInterface(std::shared_ptr<LogInterface> sink);

// printf-style messages of at most 1023 characters to the sink's error or warning slot; without a
// sink nothing is formatted.
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zubo::fx
