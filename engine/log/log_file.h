#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/log/instance_counter.h"
#include "engine/utils/i_log_output.h"

namespace zubo::common {

// The log file: "%WORKDIR%/log.txt" by default, with earlier runs' logs rotated to
// "%WORKDIR%/log_old_0.txt" ... "_7". A second instance running at the same time
// writes a file of its own, "log_1.txt" and so on, unless the template places "%INST%"
// itself; a log that another running process still writes is never rotated away.
class LogFile final : public ILogOutput {
public:
    static constexpr int32_t kRotations = 8;

    static LogFile& Instance();

    // Counts instances under "ZuboLogInstanceCounter_" and the program's file name.
    LogFile();
    explicit LogFile(std::string instanceCounterName);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The prefix, the text and a line end unless the text has one; flushed per line.
    void Write(int32_t channel, const char* prefix, const char* text) override;
    // "FileName" and "OldFileName" replace the templates for the next Open.
    void SetOption(const char* name, const char* value) override;
    // 0 when the file is open, -1 when rotation or opening failed (the output stays silent).
    int32_t Open() override;
    // Closes the file and leaves it on disk.
    int32_t Close() override;
    void Update() override {}
    // The engine path of the opened file; empty until one was opened.
    const char* GetPath() override { return openedPath.c_str(); }

    int32_t InstanceIndex() const { return instanceCounter.Index(); }

private:
    // Moves the existing log aside; false when it cannot (the log stays closed).
    bool Rotate();
    std::string InstanceName(const std::string& pattern, int32_t instanceIndex) const;

    std::FILE* file = nullptr;
    std::string fileNameTemplate = "%WORKDIR%/log.txt";
    std::string oldFileNameTemplate = "%WORKDIR%/log_old_%ROTATE%.txt";
    std::string fileName;
    std::string oldFileName;
    std::string openedPath;
    bool numbered = false;
    InstanceCounter instanceCounter;
};

}  // namespace zubo::common
