#include "engine/log/log_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "engine/log/log_file_name.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/paths.h"

namespace zubo::common {
namespace {

constexpr size_t kMaxTemplateLength = 259;

bool RemoveFile(const std::string& enginePath) { return std::remove(ToSystemPath(enginePath).c_str()) == 0; }

bool MoveFile(const std::string& from, const std::string& to) {
    return std::rename(ToSystemPath(from).c_str(), ToSystemPath(to).c_str()) == 0;
}

// A relative name ("log/log.txt") lives below the working folder; the folder walk needs a start
// that exists, so it gets the working folder in front.
void CreateParentFolders(const std::string& enginePath) {
    std::string parent = GetParentPath(enginePath);
    if (parent.empty()) {
        return;
    }
    std::error_code failed;
    const std::filesystem::path current = std::filesystem::current_path(failed);
    if (IsRelativePath(parent.c_str()) && !failed) {
        parent = JoinPath(current.string(), parent);
    }
    CreateDirectories(parent);
}

// Whether another open log holds the file: each log locks its own file while open.
// On this platform a file can be renamed under a writer that has it open, so the lock
// is what keeps a running instance's log in place.
bool IsHeldByOpenLog(const std::string& enginePath) {
    const int probe = open(ToSystemPath(enginePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (probe < 0) {
        return false;
    }
    const bool held = flock(probe, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(probe);
    return held;
}

std::string ProgramFileName() { return GetFileName(GetProgramFilePath()); }

// The engine's own log file, whose descriptor the signal handlers may write to.
std::atomic<const LogFile*> g_engineLogFile{nullptr};

}  // namespace

LogFile& LogFile::Instance() {
    static LogFile logFile;
    g_engineLogFile.store(&logFile, std::memory_order_relaxed);
    return logFile;
}

LogFile::LogFile() : LogFile("ZuboLogInstanceCounter_" + ProgramFileName()) {}

LogFile::LogFile(std::string instanceCounterName) : instanceCounter(std::move(instanceCounterName)) {}

LogFile::~LogFile() { Close(); }

void LogFile::Write(int32_t channel, const char* prefix, const char* text) {
    if (file == nullptr) {
        return;
    }
    const bool prefixed = prefix != nullptr && prefix[0] != '\0';
    if (prefixed) {
        std::fputs(prefix, file);
    }
    if (text != nullptr && text[0] != '\0') {
        std::fputs(text, file);
        if (text[std::strlen(text) - 1] != '\n') {
            std::fputc('\n', file);
        }
    } else if (prefixed) {
        // An empty line keeps its prefix on a line of its own.
        std::fputc('\n', file);
    }
    std::fflush(file);
}

void LogFile::SetOption(const char* name, const char* value) {
    if (name == nullptr || value == nullptr || value[0] == '\0') {
        return;
    }
    const std::string_view cut(value, strnlen(value, kMaxTemplateLength));
    if (std::strcmp(name, "FileName") == 0) {
        fileNameTemplate = cut;
    } else if (std::strcmp(name, "OldFileName") == 0) {
        oldFileNameTemplate = cut;
    }
}

int32_t LogFile::Open() {
    if (file != nullptr) {
        return 0;
    }
    const int32_t instanceIndex = instanceCounter.Acquire();
    fileName = InstanceName(fileNameTemplate, instanceIndex);
    oldFileName = InstanceName(oldFileNameTemplate, instanceIndex);
    numbered = oldFileNameTemplate.find(kRotateMark) != std::string::npos;

    if (!PathExists(fileName)) {
        CreateParentFolders(fileName);
    } else if (!Rotate()) {
        return -1;
    }
    // close-on-exec: a started child must not hold this log's lock
    file = std::fopen(ToSystemPath(fileName).c_str(), "we");
    if (file == nullptr) {
        return -1;
    }
    flock(fileno(file), LOCK_EX | LOCK_NB);
    openedPath = fileName;
    // the signal handlers write their last line straight into the engine's log file
    if (this == g_engineLogFile.load(std::memory_order_relaxed)) {
        SetEmergencyLogDescriptor(fileno(file));
    }
    return 0;
}

int32_t LogFile::Close() {
    if (file != nullptr) {
        if (this == g_engineLogFile.load(std::memory_order_relaxed)) {
            SetEmergencyLogDescriptor(-1);
        }
        std::fclose(file);
        file = nullptr;
    }
    instanceCounter.Release();
    return 0;
}

bool LogFile::Rotate() {
    if (IsHeldByOpenLog(fileName)) {
        return false;
    }
    CreateParentFolders(oldFileName);
    if (!numbered) {
        if (PathExists(oldFileName)) {
            RemoveFile(oldFileName);
        }
        return MoveFile(fileName, oldFileName);
    }
    int32_t existing = 0;
    while (existing < kRotations && PathExists(RotatedName(oldFileName, existing))) {
        ++existing;
    }
    if (existing == kRotations) {
        RemoveFile(RotatedName(oldFileName, kRotations - 1));
        existing = kRotations - 1;
    }
    for (int32_t i = existing; i >= 1; --i) {
        MoveFile(RotatedName(oldFileName, i - 1), RotatedName(oldFileName, i));
    }
    return MoveFile(fileName, RotatedName(oldFileName, 0));
}

std::string LogFile::InstanceName(const std::string& pattern, int32_t instanceIndex) const {
    std::string name = MakeBackslashPath(ExpandLogFileName(pattern, instanceIndex).c_str());
    // a later instance keeps away from the first one's files
    if (instanceIndex > 0 && pattern.find(kInstanceMark) == std::string::npos) {
        name = WithInstanceSuffix(name, instanceIndex);
    }
    return name;
}

}  // namespace zubo::common
