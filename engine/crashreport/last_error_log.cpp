#include "engine/crashreport/last_error_log.h"

#include <limits.h>
#include <string.h>

#include <atomic>
#include <ctime>

#include "engine/crashreport/local_time.h"
#include "engine/crashreport/safe_file.h"
#include "engine/crashreport/safe_format.h"

namespace zubo::crashreport {
namespace {

constexpr int kErrorCount = 256;
constexpr size_t kTextBytes = 96;

char g_texts[kErrorCount][kTextBytes];
std::atomic<bool> g_prepared{false};

}  // namespace

void PrepareErrorTexts() {
    if (g_prepared.load()) {
        return;
    }
    for (int error = 0; error < kErrorCount; ++error) {
        char buffer[kTextBytes] = {};
        // The GNU form hands back a text, which may or may not be the buffer.
        const char* text = strerror_r(error, buffer, sizeof(buffer));
        if (text == nullptr || strncmp(text, "Unknown error", 13) == 0) {
            continue;
        }
        strncpy(g_texts[error], text, kTextBytes - 1);
    }
    g_prepared.store(true);
}

const char* ErrorText(int error) { return error >= 0 && error < kErrorCount ? g_texts[error] : ""; }

void writeLastErrorLog(int error, const char* folder, const ZoneSnapshot& zone) {
    static char path[PATH_MAX];
    if (folder == nullptr || folder[0] == '\0' ||
        SafeFormat(path, sizeof(path), "%s/MyExptFilter_GetLastError.log", folder) >= sizeof(path)) {
        return;
    }
    SafeFile file;
    if (!file.Open(path, SafeFile::Mode::kAppend, true)) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char stamp[40];
    FormatLogStamp(zone.LocalTimeAt(now.tv_sec), stamp, sizeof(stamp));
    file.Write(stamp);
    file.Write(ErrorText(error));
    file.Write("\n");
    file.Close();
}

}  // namespace zubo::crashreport
