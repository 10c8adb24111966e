#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zubo {

namespace crashreport {
class IKestrixReporter;
}

// The UTF-8 paths (engine or system form) of files that travel with a native crash report. It is
// filled on the crashing thread, so it has room of its own and allocates nothing.
class CrashFileList {
public:
    static constexpr size_t kMaxFiles = 4;
    static constexpr size_t kMaxPath = 4096;

    // False when the list is full or the path is empty or longer than the room for it.
    bool Add(const char* path);
    size_t Count() const { return count; }
    const char* Path(size_t index) const { return paths[index]; }
    void Clear() { count = 0; }

private:
    char paths[kMaxFiles][kMaxPath];
    size_t count = 0;
};

// Fills the list on the crashing thread, while the process may hold any lock (the allocator's, the
// log's): it allocates nothing, takes no lock and writes no log line.
using CrashFileCollector = void (*)(CrashFileList& files);

struct CrashReportConfig {
    const char* project = nullptr;
    const char* appKey = nullptr;  // a credential: kept and handed to the reporter, never logged
    const char* clientVersion = nullptr;
    const char* uploadUrl = nullptr;  // null keeps the reporter's built-in endpoint
    bool autoUpload = true;
    CrashFileCollector fileCollector = nullptr;
};

// The engine's hand-off to the crash reporter: the game's identity, the parameters every
// report carries, and the reports the client and the scripts post themselves. Main thread
// only, except the crash callback, which runs on the crashing thread.
namespace CrashReport {

// Replaces the reporter the hand-off talks to; null returns to KestrixReporter::Instance().
void SetReporter(crashreport::IKestrixReporter* reporter);

void Init(const CrashReportConfig& config);

void SetParam(const char* key, const char* value);
void SetParam(const std::string& key, const std::string& value);
std::string GetParam(const char* key);
std::string GetParam(const std::string& key);
// The parameter's value, or false when the key was never set.
bool FindParam(const char* key, std::string* value);
// "key:value" pairs separated by commas; parsing stops at the first malformed part.
void SetParams(const char* list);
void SetParams(const std::string& list);

// A null text sets an empty value.
void SetUserInfo(const char* uid, const char* urs, const char* username, const char* serverName);
// Note the order: (uid, username, serverName, urs).
void SetUserInfo(const std::string& uid, const std::string& username, const std::string& serverName,
                 const std::string& urs);

// "client_v" becomes the client version, followed by the game version in parentheses when
// there is one; null clears the game version.
void SetGameVersion(const char* version);
void SetGameVersion(const std::string& version);
// Null clears the branch.
void SetBranch(const char* branch);
void SetBranch(const std::string& branch);
// 2 asks for full dumps, any other value for main dumps.
void SetDumpType(int type);
void EnableDebugMode(bool on);
bool BindCondition(const char* key, const char* value);
bool BindCondition(const std::string& key, const std::string& value);
bool UnbindCondition(const char* key, const char* value);
bool UnbindCondition(const std::string& key, const std::string& value);

// Each posts under its own "error_type", with "identify" set for the post and restored after.
void PostOtherError(const char* identify, const char* text);
void PostOtherError(const std::string& identify, const std::string& text);
void PostScriptError(const char* identify, const char* text);
void PostScriptError(const std::string& identify, const std::string& text);
void PostData(const char* identify, const void* data, int32_t length);
void PostData(const std::string& identify, const void* data, int32_t length);
void PostFiles(const char* const* paths, int32_t count);
void PostFiles(const std::vector<std::string>& paths);

const std::string& GetProject();
const std::string& GetAppKey();
const std::string& GetClientVersion();
const std::string& GetGameVersion();
const std::string& GetBranch();
std::string GetDumpPath();
// 2 while the reporter writes full dumps, else 1.
int GetDumpType();
bool IsAutoUpload();
bool IsDebugMode();
std::string GetUploadUrl();

}  // namespace CrashReport
}  // namespace zubo
