/*
 * Supplies what the log tests share: an output that records writes and counts calls, scope guards
 * that undo their setup in the destructor, and small file and time checks. Write and Lines take
 * the same mutex and Lines returns a copy, so a test can look at the list while another thread is
 * logging. The time checks build on one another: HasTimeHead leaves the first 14 characters to
 * HasTimeOfDay.
 */
#include "tests/engine/log/support/log_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/utils/log_front.h"

namespace zubo::common::testing {

void RecordingOutput::Write(int32_t channel, const char* prefix, const char* text) {
    std::lock_guard<std::mutex> guard(mutex);
    lines.push_back({channel, prefix, text});
}

int32_t RecordingOutput::Open() {
    ++opens;
    return 0;
}

int32_t RecordingOutput::Close() {
    ++closes;
    return 0;
}

void RecordingOutput::Update() { ++updates; }

std::vector<WrittenLine> RecordingOutput::Lines() const {
    std::lock_guard<std::mutex> guard(mutex);
    return lines;
}

ScopedEngineLog::ScopedEngineLog(ILog* log, int32_t moduleChannel)
    : previousLog(GetEngineLog()), previousChannel(GetModuleChannel()) {
    // The initializer list read the old log and channel before these calls replace them; nested
    // guards must therefore end in reverse order of creation.
    SetEngineLog(log);
    SetModuleChannel(moduleChannel);
}

ScopedEngineLog::~ScopedEngineLog() {
    SetEngineLog(previousLog);
    SetModuleChannel(previousChannel);
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zubo_log_test_XXXXXX").string();
    // mkdtemp rewrites the six X's in place, hence the writable string. When it fails, path stays
    // empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) {
        std::filesystem::remove_all(path, ignored);
    }
}

ScopedCounterName::ScopedCounterName(const std::string& test)
    : name("ZuboLogTest_" + std::to_string(getpid()) + "_" + test) {}

ScopedCounterName::~ScopedCounterName() {
    const char* folder = std::getenv("TMPDIR");
    const std::filesystem::path temp = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ignored)) {
        // The dot stops a name from matching a longer one: "..._7_Open." is not a prefix of
        // "..._7_OpenTwice.0".
        if (entry.path().filename().string().rfind(name + ".", 0) == 0) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool HasTimeOfDay(const std::string& line) {
    // "[hh:mm:ss.mmm]"
    static const char kShape[] = "[00:00:00.000]";
    if (line.size() < sizeof(kShape) - 1) {
        return false;
    }
    for (size_t i = 0; i < sizeof(kShape) - 1; ++i) {
        const bool digit = kShape[i] == '0';
        if (digit ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != kShape[i]) {
            return false;
        }
    }
    // The shape check proved these positions to be digits, so stoi cannot throw.
    const int hour = std::stoi(line.substr(1, 2));
    const int minute = std::stoi(line.substr(4, 2));
    const int second = std::stoi(line.substr(7, 2));
    // Second 60 passes, as in a leap second: "[23:59:60.000]" is accepted, "[24:00:00.000]" is
    // not.
    return hour < 24 && minute < 60 && second < 61;
}

bool HasTimeHead(const std::string& prefix, char tag) {
    return HasTimeOfDay(prefix) && prefix.size() >= 17 && prefix[14] == ' ' && prefix[15] == tag && prefix[16] == ' ';
}

}  // namespace zubo::common::testing
