#include "engine/filesystem/zb_file_system_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace zubo::filesystem {
namespace {

std::mutex g_hookLock;
std::shared_ptr<ZBFileSystemLogInterface> g_hook;

// Loading threads log while the main thread may swap the hook: each message holds its own reference.
std::shared_ptr<ZBFileSystemLogInterface> CurrentHook() {
    std::lock_guard<std::mutex> guard(g_hookLock);
    return g_hook;
}

enum class Kind { kError, kWarning, kLog };

void Emit(Kind kind, int32_t level, const char* format, va_list args) {
    const std::shared_ptr<ZBFileSystemLogInterface> hook = CurrentHook();
    if (!hook) {
        return;
    }
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    switch (kind) {
        case Kind::kError:
            hook->Error(text);
            break;
        case Kind::kWarning:
            hook->Warning(text);
            break;
        case Kind::kLog:
            hook->Log(level, text);
            break;
    }
}

}  // namespace

void InstallFileSystemLog(std::shared_ptr<ZBFileSystemLogInterface> hook) {
    std::lock_guard<std::mutex> guard(g_hookLock);
    g_hook = std::move(hook);
}

void FsError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(Kind::kError, 0, format, args);
    va_end(args);
}

void FsWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(Kind::kWarning, 0, format, args);
    va_end(args);
}

void FsLog(int32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(Kind::kLog, level, format, args);
    va_end(args);
}

}  // namespace zubo::filesystem
