#include "engine/filesystem/zb_file_system_log.h"

#include <cstdarg>

#include "engine/utils/log_channel.h"

namespace zubo::filesystem {
namespace {

// Loading threads log while the main thread may swap the hook.
common::LogChannel<ZBFileSystemLogInterface>& Channel() {
    static common::LogChannel<ZBFileSystemLogInterface> channel;
    return channel;
}

}  // namespace

void InstallFileSystemLog(std::shared_ptr<ZBFileSystemLogInterface> hook) { Channel().Install(std::move(hook)); }

void FsError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Channel().Write([](ZBFileSystemLogInterface& hook, const char* text) { hook.Error(text); }, format, args);
    va_end(args);
}

void FsWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Channel().Write([](ZBFileSystemLogInterface& hook, const char* text) { hook.Warning(text); }, format, args);
    va_end(args);
}

void FsLog(int32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Channel().Write([level](ZBFileSystemLogInterface& hook, const char* text) { hook.Log(level, text); }, format, args);
    va_end(args);
}

}  // namespace zubo::filesystem
