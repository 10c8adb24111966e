/*
 * Replays cached start-up lines into either the real log or a text file. Both paths use
 * ReplayCache with a plain callback, whose untyped context carries the target: an ILog for
 * IntoLog, a FILE for IntoFile. Each callback must be paired with its own kind of context.
 */
#include "engine/client/startup_log_replay.h"

#include <cstdio>

#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::client {

namespace {

constexpr int32_t kReplayLevel = 0x20000;

void IntoLog(const char* line, void* context) {
    // The line goes through "%s" so that a percent sign in it is not read as a format.
    static_cast<common::ILog*>(context)->PrintF(kClientChannel, kReplayLevel, "%s", line);
}

void IntoFile(const char* line, void* context) {
    std::FILE* file = static_cast<std::FILE*>(context);
    std::fputs(line, file);
    // fputs adds no line end of its own.
    std::fputc('\n', file);
}

}  // namespace

void ReplayStartupLinesIntoLog(common::ILog& cache, common::ILog& log) {
    cache.ReplayCache(kReplayedLines, &IntoLog, &log);
}

bool ReplayStartupLinesIntoFile(common::ILog& cache, const std::string& systemPath) {
    std::FILE* file = std::fopen(systemPath.c_str(), "w");
    if (file == nullptr) {
        common::LogError("Failed to create or open log.txt to write");
        return false;
    }
    common::LogInfo("Succeeded to create or open log.txt to write");
    cache.ReplayCache(kReplayedLines, &IntoFile, file);
    std::fclose(file);
    return true;
}

}  // namespace zubo::client
