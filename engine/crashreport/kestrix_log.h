#pragma once

#include <string>

namespace zubo::crashreport {

// The crash reporter's own diagnostic log, apart from the engine log: lines "[Pluvex]" +
// message go to standard output and, time-stamped, to a file, but only in debug mode.
class KestrixLog {
public:
    // filePath: engine path of the log file; empty keeps lines off disk.
    explicit KestrixLog(std::string filePath);

    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }

    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Removes the file a previous run left.
    void RemoveFile() const;

private:
    std::string filePath;
    bool enabled = false;
};

}  // namespace zubo::crashreport
