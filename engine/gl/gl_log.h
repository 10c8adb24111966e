#pragma once

#include <memory>

namespace zubo::gl {

// Where the GL layer reports; with no sink installed its messages go nowhere.
class GLogInterface {
public:
    virtual ~GLogInterface() = default;
    virtual void Error(const char* text) = 0;
    virtual void Warning(const char* text) = 0;
    virtual void Message(int level, const char* text) = 0;
};

void SetGLogInterface(std::shared_ptr<GLogInterface> sink);

// The engine log's verbose level: lines of one entry per extension or format, which the default
// log leaves out.
inline constexpr int kGLogVerbose = -20;

// printf rules into 1,024 bytes; longer text is cut.
void GLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void GLogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void GLogMessage(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zubo::gl
