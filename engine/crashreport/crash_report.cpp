/*
 * Passes the engine's crash-report calls to one reporter, either the one given to SetReporter or
 * the process-wide instance, and keeps its own copies of the identity texts in a single static
 * State. Init fills that state, registers the two callbacks and the first parameters, and starts
 * the crash handling last. The text and data posts run through PostIdentified, which borrows the
 * "identify" parameter for the length of one post. On a native crash the reporter calls back into
 * OnNativeCrash, which copies the collector's files into the dump folder. Without a reporter,
 * setters skip the forwarding and getters that ask the reporter fall back to an empty text, false
 * or the main dump type.
 */
#include "engine/crashreport/crash_report.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/crashreport/i_kestrix_reporter.h"
#include "engine/crashreport/kestrix_reporter.h"
#include "engine/crashreport/safe_file.h"
#include "engine/utils/log_front.h"
#include "engine/utils/string_utils.h"

namespace zubo::CrashReport {
namespace {

using crashreport::IKestrixReporter;

constexpr int kFullDumpType = 2;
constexpr int kMainDumpType = 1;
constexpr int kUploadOk = 200;

struct State {
    IKestrixReporter* reporter = nullptr;  // null: the process-wide reporter
    std::string project;
    std::string appKey;
    std::string clientVersion;
    std::string gameVersion;
    std::string branch;
    CrashFileCollector fileCollector = nullptr;
};

// Built on first use, so a setter may run before Init. Init touches it before it registers the
// crash callback, so the crashing thread finds it already built.
State& GetState() {
    static State state;
    return state;
}

// Looked up afresh on each call, so a change through SetReporter takes effect at once. Callers
// test the result for null.
IKestrixReporter* Reporter() {
    IKestrixReporter* reporter = GetState().reporter;
    return reporter != nullptr ? reporter : crashreport::KestrixReporter::Instance();
}

const char* Text(const char* text) { return text != nullptr ? text : ""; }

// Copies an engine or system path into out in system form; false when it does not fit.
bool ToSystemPathIn(const char* path, char (&out)[PATH_MAX]) {
    const size_t length = std::strlen(path);
    // The length excludes the terminator, so the longest path that fits has PATH_MAX - 1
    // characters; the loop below runs to i == length in order to copy the terminator too.
    if (length == 0 || length >= sizeof(out)) {
        return false;
    }
    for (size_t i = 0; i <= length; ++i) {
        out[i] = path[i] == '\\' ? '/' : path[i];
    }
    return true;
}

// Copies source into folder as "<file name>.other", replacing an earlier copy. Runs on the
// crashing thread, so it works on stack buffers; failures are ignored.
void CopyIntoFolder(const char* sourcePath, const char* folder) {
    char source[PATH_MAX];
    if (!ToSystemPathIn(sourcePath, source)) {
        return;
    }
    // The search for the last slash relies on the backslashes having been turned already:
    // "logs\client.log" with the folder "/d" gives "/d/client.log.other".
    const char* slash = std::strrchr(source, '/');
    const char* name = slash != nullptr ? slash + 1 : source;
    static constexpr char kSuffix[] = ".other";
    char destination[PATH_MAX];
    const int length = std::snprintf(destination, sizeof(destination), "%s/%s%s", folder, name, kSuffix);
    // A path that ends in a slash has no file name and is skipped. snprintf returns the length it
    // wanted to write, so a value at or above the buffer size means the destination was cut short.
    if (name[0] == '\0' || length < 0 || static_cast<size_t>(length) >= sizeof(destination)) {
        return;
    }
    const int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return;
    }
    const int out = open(destination, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out >= 0) {
        char block[4096];
        for (;;) {
            const ssize_t got = read(in, block, sizeof(block));
            // A signal can interrupt read before it delivers anything; that is no error and the
            // read is repeated. A result of 0 is the end of the file, and a failed write also ends
            // the copy, leaving the part already written.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0 || !crashreport::WriteFully(out, block, static_cast<size_t>(got))) {
                break;
            }
        }
        close(out);
    }
    close(in);
}

// The reporter calls this at the end of its native crash path, on the crashing thread: the
// collector's files travel with the report as copies in the dump folder. One thread gets here.
void OnNativeCrash() {
    const CrashFileCollector collector = GetState().fileCollector;
    IKestrixReporter* reporter = Reporter();
    if (collector == nullptr || reporter == nullptr) {
        return;
    }
    // The list holds 4 paths of 4096 bytes, 16 KB in all, which is a lot for the alternate stack
    // the crash handler runs on, so it is static. That works because a single thread gets here.
    static CrashFileList files;
    files.Clear();
    collector(files);
    char folder[PATH_MAX];
    // The folder is asked for only when the collector named at least one file.
    if (files.Count() == 0 || !ToSystemPathIn(reporter->getCrashDumpFolder(), folder)) {
        return;
    }
    for (size_t i = 0; i < files.Count(); ++i) {
        CopyIntoFolder(files.Path(i), folder);
    }
}

void OnUploaded(const char* fileName, int status) {
    // Only 200 passes without a log line; another success status such as 204 is logged as well.
    if (status != kUploadOk) {
        common::LogWarning("Kestrix post callback %s, %d", Text(fileName), status);
    }
}

// With the client version "1.4.0" and the game version "77" the parameter becomes "1.4.0(77)";
// with an empty game version it is plain "1.4.0".
void UpdateClientVersionParam() {
    const State& state = GetState();
    if (state.gameVersion.empty()) {
        SetParam("client_v", state.clientVersion.c_str());
    } else {
        SetParam("client_v", (state.clientVersion + "(" + state.gameVersion + ")").c_str());
    }
}

// Sets "error_type" and "identify" for one post, then puts "identify" back.
template <typename Post>
void PostIdentified(const char* errorType, const char* identify, Post post) {
    IKestrixReporter* reporter = Reporter();
    if (reporter == nullptr) {
        return;
    }
    reporter->setParam("error_type", errorType);
    // The old value is copied into a string of its own, because setting the same parameter next
    // may invalidate the text getParam returned.
    const std::string previousIdentify = reporter->getParam("identify");
    reporter->setParam("identify", Text(identify));
    post(*reporter);
    reporter->setParam("identify", previousIdentify.c_str());
}

}  // namespace

}  // namespace zubo::CrashReport

namespace zubo {

bool CrashFileList::Add(const char* path) {
    const size_t length = path != nullptr ? std::strlen(path) : 0;
    // A null path counts as length 0 and is refused. The length must stay below kMaxPath to leave
    // a byte for the terminator, so 4095 characters is the longest path taken.
    if (count == kMaxFiles || length == 0 || length >= kMaxPath) {
        return false;
    }
    std::memcpy(paths[count], path, length + 1);
    ++count;
    return true;
}

}  // namespace zubo

namespace zubo::CrashReport {

// The pointer is kept without ownership, so the reporter must live as long as it is set here. Init
// registers callbacks and parameters only with the reporter in force at that moment, so a
// replacement belongs before Init.
void SetReporter(crashreport::IKestrixReporter* reporter) { GetState().reporter = reporter; }

// The state is filled before the reporter is looked up, so the identity getters work even when
// there is none. It also means the collector is in place by the time the crash callback is
// registered.
void Init(const CrashReportConfig& config) {
    State& state = GetState();
    state.project = Text(config.project);
    state.appKey = Text(config.appKey);
    state.fileCollector = config.fileCollector;
    const char* clientVersion = Text(config.clientVersion);
    state.clientVersion = clientVersion[0] != '\0' ? clientVersion : "0.0.0.0";

    IKestrixReporter* reporter = Reporter();
    if (reporter == nullptr) {
        common::LogError("CrashReport::Init: no crash reporter");
        return;
    }
    reporter->setUploadCallback(&OnUploaded);
    reporter->setCrashCallback(&OnNativeCrash);
    reporter->setParam("os_type", "windesktop");
    reporter->setParam("project", state.project.c_str());
    reporter->setParam("appkey", state.appKey.c_str());
    reporter->setParam("error_type", "WINDOWS_NATIVE_ERROR");
    reporter->setParam("client_v", state.clientVersion.c_str());
    reporter->setAutoUpload(config.autoUpload);
    // Only null keeps the reporter's own address; an empty text is passed on.
    if (config.uploadUrl != nullptr) {
        reporter->setUploadUrl(config.uploadUrl);
    }
    // Comes last so that the callbacks, the parameters and the upload settings are in place when
    // crash handling starts.
    reporter->startCrashHandle();
}

void SetParam(const char* key, const char* value) {
    if (IKestrixReporter* reporter = Reporter()) {
        reporter->setParam(key, value);
    }
}

void SetParam(const std::string& key, const std::string& value) { SetParam(key.c_str(), value.c_str()); }

// An empty result can mean a missing reporter, a null value or an empty one; FindParam tells a key
// that was never set from an empty value.
std::string GetParam(const char* key) {
    IKestrixReporter* reporter = Reporter();
    return reporter != nullptr ? std::string(Text(reporter->getParam(key))) : std::string();
}

std::string GetParam(const std::string& key) { return GetParam(key.c_str()); }

// On false the target is left untouched, so a caller can preload it with a default. On true it is
// written without a test, so value must not be null.
bool FindParam(const char* key, std::string* value) {
    IKestrixReporter* reporter = Reporter();
    if (reporter == nullptr || key == nullptr || !reporter->hasParam(key)) {
        return false;
    }
    *value = Text(reporter->getParam(key));
    return true;
}

// Takes one pair per round: "a:1, b:2,c" sets a to "1" and b to "2", then stops at "c", which has
// no colon. Pairs set before the stop stay set.
void SetParams(const char* list) {
    const std::string text = Text(list);
    size_t position = 0;
    for (;;) {
        const size_t colon = text.find(':', position);
        const size_t comma = text.find(',', position);
        // A comma ahead of the next colon means that the current part has no colon of its own;
        // without this test "a,b:1" would yield the key "a,b". An empty list and a trailing comma
        // end here too, as no colon is left.
        if (colon == std::string::npos || (comma != std::string::npos && comma < colon)) {
            return;
        }
        std::string key = text.substr(position, colon - position);
        // Only the first colon splits a pair, so "t:12:30" gives the key "t" and the value
        // "12:30". A value cannot contain a comma, since that ends the pair.
        std::string value =
            comma == std::string::npos ? text.substr(colon + 1) : text.substr(colon + 1, comma - colon - 1);
        common::TrimString(key);
        common::TrimString(value);
        SetParam(key.c_str(), value.c_str());
        if (comma == std::string::npos) {
            return;
        }
        position = comma + 1;
    }
}

void SetParams(const std::string& list) { SetParams(list.c_str()); }

void SetUserInfo(const char* uid, const char* urs, const char* username, const char* serverName) {
    SetParam("uid", Text(uid));
    SetParam("urs", Text(urs));
    SetParam("username", Text(username));
    SetParam("server_name", Text(serverName));
}

void SetUserInfo(const std::string& uid, const std::string& username, const std::string& serverName,
                 const std::string& urs) {
    // The urs argument is last in this overload and second in the one it calls, so the order
    // changes here.
    SetUserInfo(uid.c_str(), urs.c_str(), username.c_str(), serverName.c_str());
}

// Belongs after Init, which stores the client version used here and sets "client_v" without the
// game version.
void SetGameVersion(const char* version) {
    GetState().gameVersion = Text(version);
    UpdateClientVersionParam();
}

void SetGameVersion(const std::string& version) { SetGameVersion(version.c_str()); }

void SetBranch(const char* branch) {
    if (IKestrixReporter* reporter = Reporter()) {
        reporter->setBranch(Text(branch));
    }
    GetState().branch = Text(branch);
}

void SetBranch(const std::string& branch) { SetBranch(branch.c_str()); }

void SetDumpType(int type) {
    if (IKestrixReporter* reporter = Reporter()) {
        reporter->setFullDump(type == kFullDumpType);
    }
}

void EnableDebugMode(bool on) {
    if (IKestrixReporter* reporter = Reporter()) {
        reporter->setDebugMode(on);
    }
}

// False covers both a missing reporter and a binding the reporter did not make.
bool BindCondition(const char* key, const char* value) {
    IKestrixReporter* reporter = Reporter();
    return reporter != nullptr && reporter->safelyBindCondition(key, value);
}

bool BindCondition(const std::string& key, const std::string& value) {
    return BindCondition(key.c_str(), value.c_str());
}

bool UnbindCondition(const char* key, const char* value) {
    IKestrixReporter* reporter = Reporter();
    return reporter != nullptr && reporter->safelyUnbindCondition(key, value);
}

bool UnbindCondition(const std::string& key, const std::string& value) {
    return UnbindCondition(key.c_str(), value.c_str());
}

void PostOtherError(const char* identify, const char* text) {
    const std::string fileName = std::string(Text(identify)) + ".other";
    const char* content = Text(text);
    PostIdentified("OTHER", identify, [&](IKestrixReporter& reporter) {
        // The length counts the terminating zero, so the text "abc" is posted as 4 bytes and a
        // null text as 1.
        reporter.postOtherData(content, static_cast<int32_t>(std::strlen(content) + 1), fileName.c_str());
    });
}

void PostOtherError(const std::string& identify, const std::string& text) {
    PostOtherError(identify.c_str(), text.c_str());
}

// Differs from PostOtherError in the error type, the reporter method and the file ending: the
// identify text "ui" gives the name "ui.script".
void PostScriptError(const char* identify, const char* text) {
    const std::string fileName = std::string(Text(identify)) + ".script";
    const char* content = Text(text);
    PostIdentified("SCRIPT_ERROR", identify, [&](IKestrixReporter& reporter) {
        reporter.postScriptErrorData(content, static_cast<int32_t>(std::strlen(content) + 1), fileName.c_str());
    });
}

void PostScriptError(const std::string& identify, const std::string& text) {
    PostScriptError(identify.c_str(), text.c_str());
}

// The caller's length is passed on as it is, with no terminator added, so the data may contain
// zero bytes. It shares the "OTHER" type with PostOtherError and is told apart by the ".data"
// ending.
void PostData(const char* identify, const void* data, int32_t length) {
    const std::string fileName = std::string(Text(identify)) + ".data";
    PostIdentified("OTHER", identify,
                   [&](IKestrixReporter& reporter) { reporter.postOtherData(data, length, fileName.c_str()); });
}

void PostData(const std::string& identify, const void* data, int32_t length) {
    PostData(identify.c_str(), data, length);
}

// Leaves "identify" alone, unlike the posts above, so the files go out under whatever value is in
// force.
void PostFiles(const char* const* paths, int32_t count) {
    if (IKestrixReporter* reporter = Reporter()) {
        reporter->setParam("error_type", "OTHER");
        reporter->postFiles(paths, count);
    }
}

void PostFiles(const std::vector<std::string>& paths) {
    // These pointers lead into the caller's strings, and the array itself lasts only until this
    // call returns.
    std::vector<const char*> texts;
    texts.reserve(paths.size());
    for (const std::string& path : paths) {
        texts.push_back(path.c_str());
    }
    PostFiles(texts.data(), static_cast<int32_t>(texts.size()));
}

// The reference leads to the live state, so a later Init changes the text behind it; a caller that
// needs the old value must copy it. The same holds for the other getters that return a reference.
const std::string& GetProject() { return GetState().project; }

const std::string& GetAppKey() { return GetState().appKey; }

const std::string& GetClientVersion() { return GetState().clientVersion; }

const std::string& GetGameVersion() { return GetState().gameVersion; }

const std::string& GetBranch() { return GetState().branch; }

// Returns a copy, so the result does not depend on how long the reporter keeps its own text.
std::string GetDumpPath() {
    IKestrixReporter* reporter = Reporter();
    return reporter != nullptr ? std::string(Text(reporter->getDumpPath())) : std::string();
}

int GetDumpType() {
    IKestrixReporter* reporter = Reporter();
    return reporter != nullptr && reporter->getFullDump() ? kFullDumpType : kMainDumpType;
}

bool IsAutoUpload() {
    IKestrixReporter* reporter = Reporter();
    return reporter != nullptr && reporter->getAutoUpload();
}

bool IsDebugMode() {
    IKestrixReporter* reporter = Reporter();
    return reporter != nullptr && reporter->getDebugMode();
}

std::string GetUploadUrl() {
    IKestrixReporter* reporter = Reporter();
    return reporter != nullptr ? std::string(Text(reporter->getUploadUrl())) : std::string();
}

}  // namespace zubo::CrashReport
