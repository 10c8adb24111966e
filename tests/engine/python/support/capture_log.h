#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/utils/i_log_output.h"
#include "tests/support/recording_log.h"

namespace zubo::python::testing {

// The tests' log, optionally echoing every line to standard output, that owns one do-nothing output
// per kind so that outputs can be switched. Raw lines count as lines: the interpreter's reports
// come through them.
class CaptureLog final : public zubo::testing::RecordingLog {
public:
    explicit CaptureLog(bool echo = false);
    ~CaptureLog() override;

    void PrintF(int32_t channel, int32_t level, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void Log(int32_t channel, int32_t level, const char* text) override;
    void AddOutput(common::ILogOutput* output) override;
    void RemoveOutput(common::ILogOutput* output) override;
    common::ILogOutput* GetOutput(int32_t kind) override;

    bool IsOutputActive(int32_t kind) const;

private:
    class NullOutput;

    bool echo;
    mutable std::mutex outputLock;
    std::map<int32_t, std::unique_ptr<common::ILogOutput>> outputs;
    std::set<common::ILogOutput*> active;
};

}  // namespace zubo::python::testing
