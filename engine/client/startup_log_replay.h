#pragma once

#include <cstdint>
#include <string>

namespace zubo::common {
class ILog;
}

namespace zubo::client {

// The log channel the client writes on, named "CLIENT".
inline constexpr int32_t kClientChannel = 15;
// How many of the start-up log cache's lines are handed on.
inline constexpr int32_t kReplayedLines = 100;

// The cached lines go into the log as raw lines on the client's channel, each passed as text.
void ReplayStartupLinesIntoLog(common::ILog& cache, common::ILog& log);
// The cached lines go into a text file, one per line; the file is truncated first. False (and
// an error logged) when the file cannot be opened.
bool ReplayStartupLinesIntoFile(common::ILog& cache, const std::string& systemPath);

}  // namespace zubo::client
