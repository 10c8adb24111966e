#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/utils/i_log.h"
#include "tests/support/recording_log.h"

namespace zubo::python::testing {

// The tests' log published as the engine's: it keeps what every test log keeps (the minimum level
// among it), passes each line on to the harness's log, and answers the recent-lines request from
// `recent`, noting how many lines were asked for.
class ForwardingLog final : public zubo::testing::RecordingLog {
public:
    explicit ForwardingLog(common::ILog& next) : next(next) {}

    void PrintF(int32_t channel, int32_t level, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void Log(int32_t channel, int32_t level, const char* text) override {
        zubo::testing::RecordingLog::Log(channel, level, text);
        next.Log(channel, level, text);
    }
    void ReplayCache(int32_t maxLines, ReplayCallback callback, void* context) override;

    int32_t askedLines = -2;
    std::vector<std::string> recent;

private:
    common::ILog& next;
};

}  // namespace zubo::python::testing
