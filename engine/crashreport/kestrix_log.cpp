#include "engine/crashreport/kestrix_log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "engine/utils/paths.h"

namespace zubo::crashreport {

KestrixLog::KestrixLog(std::string filePath) : filePath(std::move(filePath)) {}

void KestrixLog::Write(const char* format, ...) {
    if (!enabled) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line = "[Pluvex]";
    if (length > 0) {
        const size_t prefix = line.size();
        line.resize(prefix + static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data() + prefix, static_cast<size_t>(length) + 1, format, arguments);
        line.resize(prefix + static_cast<size_t>(length));
    }
    va_end(arguments);
    line += '\n';

    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    if (filePath.empty()) {
        return;
    }
    common::CreateDirectories(common::GetParentPath(filePath));
    std::FILE* file = std::fopen(common::ToSystemPath(filePath).c_str(), "a");
    if (file == nullptr) {
        return;
    }
    char stamp[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof(stamp), "[%Y/%m/%d %X]  ", &local);
    std::fputs(stamp, file);
    std::fputs(line.c_str(), file);
    std::fclose(file);
}

void KestrixLog::RemoveFile() const {
    if (!filePath.empty()) {
        std::remove(common::ToSystemPath(filePath).c_str());
    }
}

}  // namespace zubo::crashreport
