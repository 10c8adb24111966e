#include "engine/crashreport/kestrix_log.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "engine/crashreport/local_time.h"
#include "engine/crashreport/safe_file.h"
#include "engine/crashreport/safe_format.h"

namespace zubo::crashreport {
namespace {

constexpr char kPrefix[] = "[Pluvex]";
constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
constexpr size_t kCrashLineCapacity = 8192;
constexpr size_t kStampCapacity = 40;

}  // namespace

KestrixLog::KestrixLog(std::string path) : filePath(std::move(path)) {
    const size_t slash = filePath.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        folderPath = filePath.substr(0, slash);
    }
}

void KestrixLog::Write(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t length = SafeFormatV(nullptr, 0, format, arguments);
    std::string line(kPrefixLength + length + 1, '\0');
    std::copy(kPrefix, kPrefix + kPrefixLength, line.begin());
    SafeFormatV(line.data() + kPrefixLength, length + 1, format, arguments);
    va_end(arguments);
    line[kPrefixLength + length] = '\n';
    if (!IsEnabled()) {
        return;
    }
    char stamp[kStampCapacity];
    FormatLogStamp(LocalTimeAt(std::time(nullptr)), stamp, sizeof(stamp));
    Emit(line.data(), line.size(), stamp);
}

void KestrixLog::WriteOnCrash(const ZoneSnapshot& zone, const char* format, ...) {
    if (!IsEnabled()) {
        return;
    }
    // Off the signal stack; only the one thread that writes the crash files comes here.
    static char line[kCrashLineCapacity];
    for (size_t i = 0; i < kPrefixLength; ++i) {
        line[i] = kPrefix[i];
    }
    va_list arguments;
    va_start(arguments, format);
    size_t length = SafeFormatV(line + kPrefixLength, sizeof(line) - kPrefixLength - 1, format, arguments);
    va_end(arguments);
    if (length > sizeof(line) - kPrefixLength - 2) {
        length = sizeof(line) - kPrefixLength - 2;
    }
    line[kPrefixLength + length] = '\n';
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char stamp[kStampCapacity];
    FormatLogStamp(zone.LocalTimeAt(now.tv_sec), stamp, sizeof(stamp));
    Emit(line, kPrefixLength + length + 1, stamp);
}

void KestrixLog::Emit(const char* line, size_t length, const char* stamp) const {
    WriteFully(STDOUT_FILENO, line, length);
    if (filePath.empty()) {
        return;
    }
    if (!folderPath.empty()) {
        MakeFolder(folderPath.c_str());
    }
    SafeFile file;
    if (!file.Open(filePath.c_str(), SafeFile::Mode::kAppend, true)) {
        return;
    }
    file.Write(stamp);
    file.Write(line, length);
    file.Close();
}

void KestrixLog::RemoveFile() const {
    if (!filePath.empty()) {
        unlink(filePath.c_str());
    }
}

}  // namespace zubo::crashreport
