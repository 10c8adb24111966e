#pragma once

#include <cstdint>

#include "engine/utils/i_log_output.h"

namespace zubo::common {

// The console output: lines go to the debugger output (standard error here).
class LogConsole final : public ILogOutput {
public:
    static LogConsole& Instance();

    // The prefix, the text, then a line end unless the text has one (an empty text gets one).
    void Write(int32_t channel, const char* prefix, const char* text) override;
    void SetOption(const char* name, const char* value) override {}
    int32_t Open() override { return 0; }
    int32_t Close() override { return 0; }
    void Update() override {}
    const char* GetPath() override { return nullptr; }
};

// The debugger-string output: the same lines to the same place, attached on its own by
// the script host.
class LogDebugString final : public ILogOutput {
public:
    static LogDebugString& Instance();

    void Write(int32_t channel, const char* prefix, const char* text) override;
    void SetOption(const char* name, const char* value) override {}
    int32_t Open() override { return 0; }
    int32_t Close() override { return 0; }
    void Update() override {}
    const char* GetPath() override { return nullptr; }
};

}  // namespace zubo::common
