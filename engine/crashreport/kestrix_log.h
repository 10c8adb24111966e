#pragma once

#include <atomic>
#include <string>

namespace zubo::crashreport {

class ZoneSnapshot;

// The crash reporter's own diagnostic log, apart from the engine log: while debug mode is on, each
// line "[Pluvex]" + message + "\n" goes to standard output and, under its local time stamp, to the
// log file, where line ends are stored as CR LF. Each line is on disk when the call returns.
class KestrixLog {
public:
    // filePath: the log file's system path; empty keeps lines off disk. Its folder is made on the
    // first line written.
    explicit KestrixLog(std::string filePath);

    void SetEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }
    bool IsEnabled() const { return enabled.load(std::memory_order_relaxed); }
    const std::string& FilePath() const { return filePath; }

    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same from the thread that writes the crash files, the only one that may call it: nothing
    // allocated, nothing locked, the time from the zone snapshot; a line longer than a few kilobytes
    // is cut.
    void WriteOnCrash(const ZoneSnapshot& zone, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Removes the file a previous run left.
    void RemoveFile() const;

private:
    void Emit(const char* line, size_t length, const char* stamp) const;

    std::string filePath;
    std::string folderPath;
    std::atomic<bool> enabled{false};
};

}  // namespace zubo::crashreport
