#include "engine/crashreport/kestrix_reporter.h"

#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/utils/paths.h"

namespace zubo::crashreport {
namespace {

// Branch, condition keys and condition values hold at most this many UTF-16 code units.
constexpr size_t kMaxTextUnits = 30;
constexpr const char* kMissingParam = "unkown";
constexpr const char* kAppKeyParam = "appkey";

// UTF-16 code units of a UTF-8 text; a byte that starts no valid sequence counts as one
// replacement character.
size_t Utf16Length(const char* text) {
    size_t units = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes != 0) {
        const unsigned char lead = *bytes;
        size_t length = 1;
        size_t produced = 1;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            produced = 2;
        }
        size_t matched = 1;
        while (matched < length && (bytes[matched] & 0xC0) == 0x80) {
            ++matched;
        }
        if (matched != length) {
            matched = 1;
            produced = 1;
        }
        bytes += matched;
        units += produced;
    }
    return units;
}

// A name inside the dump folder: relative and never climbing out of it.
bool IsNameInsideFolder(std::string_view name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendJsonArray(std::string& out, const std::set<std::string>& values) {
    out += '[';
    bool first = true;
    for (const std::string& value : values) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, value);
    }
    out += ']';
}

}  // namespace

KestrixReporter* KestrixReporter::Instance() {
    static KestrixReporter* const instance = []() -> KestrixReporter* {
        try {
            const char* workingDirectory = common::GetWorkingDirectory();
            return new KestrixReporter(workingDirectory != nullptr ? workingDirectory : "");
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }();
    return instance;
}

KestrixReporter::KestrixReporter(std::string rootFolder)
    : rootFolder(std::move(rootFolder)),
      log(this->rootFolder.empty() ? std::string() : this->rootFolder + "\\Pluvex\\kestrixLog.txt"),
      uploadUrl(kBuiltInUploadUrl) {
    log.RemoveFile();
}

void KestrixReporter::setParam(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) {
        log.Write("setParam param is null pointer, set invalid!\n");
        return;
    }
    // The application key is a credential; it never reaches a log.
    log.Write("setParam key = %s  value = %s\n", key, std::strcmp(key, kAppKeyParam) == 0 ? "***" : value);
    if (std::strcmp(key, "client_v") == 0 && value[0] == '\0') {
        log.Write("setParam key = client_v  value = null string, set invalid!\n");
        return;
    }
    params[key] = value;
}

bool KestrixReporter::hasParam(const char* key) { return key != nullptr && params.count(key) != 0; }

const char* KestrixReporter::getParam(const char* key) {
    if (key == nullptr) {
        return kMissingParam;
    }
    const auto found = params.find(key);
    if (found == params.end()) {
        return kMissingParam;
    }
    paramResult = found->second;
    return paramResult.c_str();
}

void KestrixReporter::setDebugMode(bool on) {
    log.SetEnabled(on);
    log.Write("setDebugMode = %s\n", on ? "true" : "false");
}

bool KestrixReporter::getDebugMode() { return log.IsEnabled(); }

void KestrixReporter::setBranch(const char* text) {
    if (text == nullptr) {
        log.Write("setBranch param is null pointer,set invalid!\n");
        return;
    }
    if (Utf16Length(text) > kMaxTextUnits) {
        log.Write("setBranch param string length > %d,set invalid!\n", static_cast<int>(kMaxTextUnits));
        return;
    }
    branch = text;
    log.Write("setBranch branch = %s\n", text);
}

bool KestrixReporter::checkConditionTexts(const char* key, const char* value, const char* nullMessage,
                                          const char* emptyMessage, const char* longMessage) {
    if (key == nullptr || value == nullptr) {
        log.Write("%s", nullMessage);
        return false;
    }
    const size_t keyUnits = Utf16Length(key);
    const size_t valueUnits = Utf16Length(value);
    if (keyUnits == 0 || valueUnits == 0) {
        log.Write("%s", emptyMessage);
        return false;
    }
    if (keyUnits > kMaxTextUnits || valueUnits > kMaxTextUnits) {
        log.Write(longMessage, static_cast<int>(kMaxTextUnits));
        return false;
    }
    return true;
}

bool KestrixReporter::safelyBindCondition(const char* key, const char* value) {
    if (!checkConditionTexts(key, value, "safelyBindCondition param is null pointer,bind invalid!\n",
                             "safelyBindCondition param is null string, bind invalid!\n",
                             "safelyBindCondition param string length > %d, set invalid!\n")) {
        return false;
    }
    std::set<std::string>& values = conditions[key];
    if (!values.insert(value).second) {
        log.Write("\"%s\" has already existed in current set, no need to bind repeatly\n", value);
        return true;
    }
    log.Write("safelyBindCondition key = %s, value = %s\n", key, value);
    return true;
}

bool KestrixReporter::safelyUnbindCondition(const char* key, const char* value) {
    if (!checkConditionTexts(key, value, "safelyUnbindCondition param is null pointer,bind invalid!\n",
                             "safelyUnbindCondition param is null string,bind invalid!\n",
                             "safelyUnbindCondition param string length > %d, set invalid!\n")) {
        return false;
    }
    const auto found = conditions.find(key);
    if (found == conditions.end()) {
        log.Write("there is no key \"%s\"in current condition map, no need unbind!\n", key);
        return false;
    }
    if (found->second.erase(value) == 0) {
        log.Write("\"%s\" not exist in current set, no need to unbind\n", value);
        return true;
    }
    log.Write("safelyUnbindCondition key = %s, value = %s\n", key, value);
    if (found->second.empty()) {
        conditions.erase(found);
        log.Write("size of set with key \"%s\" is 0, remove key \"%s\"and set from condition map\n", key, key);
    }
    return true;
}

void KestrixReporter::setAutoUpload(bool on) { autoUpload = on; }

bool KestrixReporter::getAutoUpload() { return autoUpload; }

void KestrixReporter::setFullDump(bool on) { fullDump = on; }

bool KestrixReporter::getFullDump() { return fullDump; }

void KestrixReporter::setUploadUrl(const char* url) {
    if (url != nullptr) {
        uploadUrl = url;
    }
}

const char* KestrixReporter::getUploadUrl() {
    if (uploadUrl.empty()) {
        return kBuiltInUploadUrl;
    }
    uploadUrlResult = uploadUrl;
    return uploadUrlResult.c_str();
}

const char* KestrixReporter::getDumpPath() {
    dumpPathResult = resolveDumpFolder();
    return dumpPathResult.c_str();
}

void KestrixReporter::setUploadCallback(UploadCallback callback) { uploadCallback = callback; }

void KestrixReporter::setCrashCallback(CrashCallback callback) { crashCallback = callback; }

void KestrixReporter::startCrashHandle() {
    for (int i = 0; i < 4; ++i) {
        log.Write("======================================\n");
    }
    log.Write("startCrashHandle\n");
    log.Write("dumpPath = %s\n", getDumpPath());
    if (!autoUpload) {
        log.Write("_autoUpload is false, stop upload when start kestrix\n");
    }
}

bool KestrixReporter::postOtherData(const void* data, int32_t length, const char* fileName) {
    return postData("OTHER", data, length, fileName);
}

bool KestrixReporter::postScriptErrorData(const void* data, int32_t length, const char* fileName) {
    return postData("SCRIPT_ERROR", data, length, fileName);
}

void KestrixReporter::postFiles(const char* const* paths, int32_t count) {
    if (paths == nullptr) {
        log.Write("filePathUtf8List必须非空\n");
        return;
    }
    if (count < 1) {
        log.Write("fileCnt必须大于等于1\n");
        return;
    }
    std::vector<std::string> files;
    for (int32_t i = 0; i < count; ++i) {
        if (paths[i] == nullptr) {
            log.Write("filePathUtf8List中存在空指针\n");
        } else if (paths[i][0] == '\0') {
            log.Write("filePathUtf8List中存在空字符串\n");
        } else {
            files.emplace_back(paths[i]);
        }
    }
    postFileList(std::move(files));
}

std::string KestrixReporter::conditionsToJson() const {
    if (branch.empty() && conditions.empty()) {
        return std::string();
    }
    std::string json = "{";
    bool first = true;
    if (!branch.empty()) {
        json += "\"branch\":";
        AppendJsonArray(json, {branch});
        first = false;
    }
    for (const auto& [key, values] : conditions) {
        if (!first) {
            json += ',';
        }
        first = false;
        AppendJsonString(json, key);
        json += ':';
        AppendJsonArray(json, values);
    }
    json += '}';
    return json;
}

bool KestrixReporter::postData(const char* errorType, const void* data, int32_t length, const char* fileName) {
    if (data == nullptr || length < 1) {
        return false;
    }
    setParam("error_type", errorType);
    const std::string folder = resolveDumpFolder();
    if (folder.empty() || fileName == nullptr || !IsNameInsideFolder(fileName)) {
        log.Write("post file name is invalid, nothing written\n");
        return true;
    }
    const std::string path = folder + "\\" + fileName;
    std::FILE* file = std::fopen(common::ToSystemPath(path).c_str(), "w+b");
    if (file == nullptr) {
        return true;
    }
    const bool written = std::fwrite(data, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        pendingReports.push_back(PendingReport{errorType, {path}});
    }
    return true;
}

void KestrixReporter::postFileList(std::vector<std::string> files) {
    if (files.size() <= 1) {
        log.Write("fileList length = %zd , fileList error , upload error\n", static_cast<ssize_t>(files.size()));
        return;
    }
    const auto found = params.find("error_type");
    const std::string errorType = found != params.end() ? found->second : std::string();
    if (errorType != "SCRIPT_ERROR" && errorType != "SCRIPT_WARN" && errorType != "OTHER") {
        log.Write("错误类型必须为SCRIPT_ERROR，SCRIPT_WARN，OTHER中的任意一种\n");
        return;
    }
    pendingReports.push_back(PendingReport{errorType, std::move(files)});
}

std::string KestrixReporter::resolveDumpFolder() const {
    if (rootFolder.empty()) {
        return std::string();
    }
    const auto found = params.find("project");
    // A project that would lead out of the dump folders counts as none.
    const std::string project =
        found == params.end() || found->second == kMissingParam || !IsNameInsideFolder(found->second) ? kMissingParam
                                                                                                      : found->second;
    const std::string folder = rootFolder + "\\Pluvex\\CrashDump\\" + project;
    return common::CreateDirectories(folder) ? folder : std::string();
}

}  // namespace zubo::crashreport
