#pragma once

#include <cstdint>
#include <memory>

namespace zubo::filesystem {

// The file system's log hook; the game installs its own bridge to the engine log.
class ZBFileSystemLogInterface {
public:
    virtual ~ZBFileSystemLogInterface() = default;
    virtual void Error(const char* text) = 0;
    virtual void Warning(const char* text) = 0;
    virtual void Log(int32_t level, const char* text) = 0;
};

void InstallFileSystemLog(std::shared_ptr<ZBFileSystemLogInterface> hook);

// Each formats into 1,024 bytes (longer text is cut); nothing happens without a hook.
void FsError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void FsWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void FsLog(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zubo::filesystem
