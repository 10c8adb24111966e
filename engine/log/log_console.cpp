#include "engine/log/log_console.h"

#include <string>

#include "engine/log/debug_output.h"

namespace zubo::common {
namespace {

// One piece of debugger output per line, so that lines of other writers of the
// stream do not split it.
void WriteDebugLine(const char* prefix, const char* text) {
    std::string line;
    if (prefix != nullptr) {
        line += prefix;
    }
    if (text != nullptr) {
        line += text;
    }
    if (text == nullptr || text[0] == '\0' || line.back() != '\n') {
        line += '\n';
    }
    OutputDebugText(line.c_str());
}

}  // namespace

LogConsole& LogConsole::Instance() {
    static LogConsole console;
    return console;
}

void LogConsole::Write(int32_t channel, const char* prefix, const char* text) { WriteDebugLine(prefix, text); }

LogDebugString& LogDebugString::Instance() {
    static LogDebugString debugString;
    return debugString;
}

void LogDebugString::Write(int32_t channel, const char* prefix, const char* text) { WriteDebugLine(prefix, text); }

}  // namespace zubo::common
