#pragma once

#include <string>
#include <vector>

#include "engine/zbwin32/host_log.h"

namespace zubo::win32 {

// Keeps every line the host logs, for the tests to read back.
class RecordingHostLogSink final : public IHostLogSink {
public:
    void Write(const char* line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

}  // namespace zubo::win32
