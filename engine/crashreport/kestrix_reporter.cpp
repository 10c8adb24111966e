#include "engine/crashreport/kestrix_reporter.h"

#include <limits.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "engine/crashreport/crash_archive.h"
#include "engine/crashreport/crash_filter.h"
#include "engine/crashreport/crash_path_state.h"
#include "engine/crashreport/crash_poster.h"
#include "engine/crashreport/dump_folders.h"
#include "engine/crashreport/i_crash_filter.h"
#include "engine/crashreport/i_report_archiver.h"
#include "engine/crashreport/i_report_poster.h"
#include "engine/crashreport/local_time.h"
#include "engine/crashreport/machine_facts.h"
#include "engine/crashreport/report_files.h"
#include "engine/crashreport/safe_file.h"
#include "engine/crashreport/system_info.h"
#include "engine/crashreport/text_conversions.h"

#ifndef ZUBO_FILE_VERSION
#define ZUBO_FILE_VERSION ""
#endif

namespace zubo::crashreport {
namespace {

// Branch, condition keys and condition values hold at most this many UTF-16 code units.
constexpr size_t kMaxTextUnits = 30;
constexpr const char* kMissingParam = "unkown";
constexpr const char* kClientVersionParam = "client_v";
constexpr const char* kSeparatorLine = "======================================\n";
constexpr const char* kMainDumpName = "mymaindump.dmp";
constexpr const char* kDeviceInfoName = "mymaindump.di";
constexpr int kUploadOk = 200;
// An archive larger than this is no report of ours and is not read for the upload.
constexpr size_t kMaxArchiveBytes = size_t{512} << 20;

}  // namespace

KestrixReporter* KestrixReporter::Instance() {
    static KestrixReporter* const instance = []() -> KestrixReporter* {
        try {
            auto* made = new KestrixReporter(LocalAppDataFolder());
            static CrashFilter filter(*made);
            static CrashArchive archive(made->getLog());
            static CrashPoster poster(made->getLog(), SystemInfo::getInstance());
            made->setServices({&filter, &archive, &poster});
            return made;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }();
    return instance;
}

std::string KestrixReporter::BuildFileVersion() { return ZUBO_FILE_VERSION; }

KestrixReporter::KestrixReporter(std::string folder, std::string version)
    : dataFolder(std::move(folder)),
      fileVersion(std::move(version)),
      log(dataFolder.empty() ? std::string() : dataFolder + "/Pluvex/kestrixLog.txt"),
      uploadUrl(kBuiltInUploadUrl) {
    log.RemoveFile();
    SystemInfo& record = SystemInfo::getInstance();
    collectDeviceInfo(deviceInfo, record);
    deviceTexts = MakeDeviceInfoTexts(deviceInfo, record, FormatLocalTimeIso());
    loadFileVersion();
    publishCrashTexts();
}

void KestrixReporter::setServices(const Services& given) { services = given; }

void KestrixReporter::setParam(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) {
        log.Write("setParam param is null pointer, set invalid!\n");
        return;
    }
    // The application key is a credential; it never reaches a log.
    log.Write("setParam key = %s  value = %s\n", key, std::strcmp(key, kAppKeyParam) == 0 ? "***" : value);
    if (std::strcmp(key, kClientVersionParam) == 0 && value[0] == '\0') {
        log.Write("setParam key = client_v  value = null string, set invalid!\n");
        return;
    }
    params[utf8ToAnsi(key)] = utf8ToAnsi(value);
    publishCrashTexts();
}

bool KestrixReporter::hasParam(const char* key) { return key != nullptr && params.count(utf8ToAnsi(key)) != 0; }

const char* KestrixReporter::getParam(const char* key) {
    if (key == nullptr) {
        return kMissingParam;
    }
    const auto found = params.find(utf8ToAnsi(key));
    if (found == params.end()) {
        return kMissingParam;
    }
    paramResult = ansiToUtf8(found->second);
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
    if (utf8WideLength(text) > kMaxTextUnits) {
        log.Write("setBranch param string length > %d,set invalid!\n", static_cast<int>(kMaxTextUnits));
        return;
    }
    branch = utf8ToAnsi(text);
    log.Write("setBranch branch = %s\n", text);
    publishCrashTexts();
}

bool KestrixReporter::checkConditionTexts(const char* key, const char* value, const char* nullMessage,
                                          const char* emptyMessage, const char* longMessage) {
    if (key == nullptr || value == nullptr) {
        log.Write("%s", nullMessage);
        return false;
    }
    const size_t keyUnits = utf8WideLength(key);
    const size_t valueUnits = utf8WideLength(value);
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
    std::set<std::string>& values = conditions[utf8ToAnsi(key)];
    if (!values.insert(utf8ToAnsi(value)).second) {
        log.Write("\"%s\" has already existed in current set, no need to bind repeatly\n", value);
        return true;
    }
    log.Write("safelyBindCondition key = %s, value = %s\n", key, value);
    publishCrashTexts();
    return true;
}

bool KestrixReporter::safelyUnbindCondition(const char* key, const char* value) {
    if (!checkConditionTexts(key, value, "safelyUnbindCondition param is null pointer,bind invalid!\n",
                             "safelyUnbindCondition param is null string,bind invalid!\n",
                             "safelyUnbindCondition param string length > %d, set invalid!\n")) {
        return false;
    }
    const auto found = conditions.find(utf8ToAnsi(key));
    if (found == conditions.end()) {
        log.Write("there is no key \"%s\"in current condition map, no need unbind!\n", key);
        return false;
    }
    if (found->second.erase(utf8ToAnsi(value)) == 0) {
        log.Write("\"%s\" not exist in current set, no need to unbind\n", value);
        return true;
    }
    log.Write("safelyUnbindCondition key = %s, value = %s\n", key, value);
    if (found->second.empty()) {
        conditions.erase(found);
        log.Write("size of set with key \"%s\" is 0, remove key \"%s\"and set from condition map\n", key, key);
    }
    publishCrashTexts();
    return true;
}

void KestrixReporter::setAutoUpload(bool on) { autoUpload = on; }

bool KestrixReporter::getAutoUpload() { return autoUpload; }

void KestrixReporter::setFullDump(bool on) {
    fullDump = on;
    publishCrashTexts();
}

bool KestrixReporter::getFullDump() { return fullDump; }

void KestrixReporter::setUploadUrl(const char* url) {
    if (url != nullptr) {
        uploadUrl = utf8ToAnsi(url);
    }
}

const char* KestrixReporter::getUploadUrl() {
    if (uploadUrl.empty()) {
        return kBuiltInUploadUrl;
    }
    uploadUrlResult = ansiToUtf8(uploadUrl);
    return uploadUrlResult.c_str();
}

const char* KestrixReporter::getDumpPath() {
    dumpPathResult = getCrashDumpDir();
    return dumpPathResult.c_str();
}

const char* KestrixReporter::getCrashDumpFolder() {
    const CrashTexts* texts = crashSnapshot.Current();
    return texts != nullptr ? texts->crashDumpFolder.c_str() : "";
}

void KestrixReporter::setUploadCallback(UploadCallback callback) { uploadCallback = callback; }

void KestrixReporter::setCrashCallback(CrashCallback callback) {
    crashCallback = callback;
    storeCrashCallBack(callback);
}

std::string KestrixReporter::conditionsToJson() const { return ConditionsToJson(branch, conditions); }

const ParamTable& KestrixReporter::prepareParams() {
    const auto found = params.find(kClientVersionParam);
    if (found == params.end() || found->second.empty()) {
        log.Write("client_v is null! try to get from file version ...\n ");
        loadFileVersion();
    } else {
        const std::string version = fileVersion.empty() ? "unknown" : fileVersion;
        setParam(kClientVersionParam, ansiToUtf8(CompleteClientVersion(found->second, version)).c_str());
    }
    const std::string json = conditionsToJson();
    if (!json.empty()) {
        params["conditions"] = json;
        publishCrashTexts();
    }
    return params;
}

std::string KestrixReporter::paramsToText() { return JoinParams(prepareParams()); }

void KestrixReporter::loadFileVersion() {
    if (fileVersion.empty()) {
        setParam(kClientVersionParam, "unknown(unknown)");
        log.Write("loadFileVersion fails, client_v is set as unknown\n ");
        return;
    }
    setParam(kClientVersionParam, ansiToUtf8(fileVersion + "(" + fileVersion + ")").c_str());
}

void KestrixReporter::insidePostCallBack(const std::string& path, int code) {
    log.Write("insidePostCallBack  code = %d filename = %s\n", code, path.c_str());
    log.Write("begin to delete files\n");
    if (code == kUploadOk) {
        log.Write("delete File = %s\n", path.c_str());
        unlink(path.c_str());
    }
    log.Write("end to delete files\n");
    if (uploadCallback != nullptr) {
        log.Write("call user external postCallBack\n");
        uploadCallback(ansiToUtf8(path).c_str(), code);
    } else {
        log.Write("user external postCallBack is null\n");
    }
}

std::string KestrixReporter::projectParam() const {
    const auto found = params.find("project");
    return found != params.end() ? found->second : std::string();
}

std::string KestrixReporter::madeFolder(std::string folder) {
    if (folder.empty()) {
        return folder;
    }
    if (folder.size() >= PATH_MAX) {
        log.Write("path is too long, refused: %s\n", folder.c_str());
        return std::string();
    }
    MakeFolders(folder.c_str());
    return folder;
}

std::string KestrixReporter::fileIn(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return folder;
    }
    std::string path = folder + "/" + name;
    if (path.size() >= PATH_MAX) {
        log.Write("path is too long, refused: %s\n", path.c_str());
        return std::string();
    }
    return path;
}

std::string KestrixReporter::getCrashDumpDir() { return madeFolder(CrashDumpFolderOf(dataFolder, projectParam())); }

std::string KestrixReporter::getCrashDumpFilePath(const std::string& name) { return fileIn(getCrashDumpDir(), name); }

void KestrixReporter::dumpDeviceInfo(const std::string& path) {
    log.Write("dumpDeviceInfo start\n");
    if (WriteDeviceInfo(path.c_str(), deviceTexts, FormatLocalTimeIso().c_str())) {
        log.Write("di file write OK\n");
    } else {
        log.Write("di file write fail\n");
    }
    log.Write("dumpDeviceInfo end\n");
}

void KestrixReporter::startCrashHandle() {
    for (int i = 0; i < 4; ++i) {
        log.Write("%s", kSeparatorLine);
    }
    log.Write("startCrashHandle\n");
    storeReservedMemory(ReserveAddressSpace(kReservedCrashMemoryBytes));
    if (services.filter != nullptr) {
        log.Write(services.filter->install() ? "Previous exception filter exists.\n"
                                             : "No Previous exception filter.\n");
    }
    const std::string dumpPath = getCrashDumpDir();
    log.Write("dumpPath = %s\n", dumpPath.c_str());
    if (!autoUpload) {
        log.Write("_autoUpload is false, stop upload when start kestrix\n");
        return;
    }
    if (dumpPath.empty()) {
        return;
    }
    packLeftovers(dumpPath);
    postArchives(dumpPath);
}

std::string KestrixReporter::newArchivePath(const char* kind) {
    const std::string folder = getCrashDumpDir();
    if (folder.empty()) {
        return folder;
    }
    // Two reports in one millisecond would share a name: the later one takes the next free number.
    for (unsigned long long number = NowMillis();; ++number) {
        char name[256];
        std::snprintf(name, sizeof(name), "%s_%llu_crash.zip", kind, number);
        const std::string path = fileIn(folder, name);
        if (path.empty() || access(path.c_str(), F_OK) != 0) {
            return path;
        }
    }
}

bool KestrixReporter::postArchive(const std::string& path) {
    std::vector<char> data;
    if (services.poster == nullptr || !readFileToMemory(path, data, true, kMaxArchiveBytes)) {
        return false;
    }
    const std::string url = getUploadUrl();
    const ParamTable& posted = prepareParams();
    services.poster->postFileData(url, data.data(), data.size() - 1, path, posted,
                                  [this](const std::string& done, int code) { insidePostCallBack(done, code); });
    return true;
}

void KestrixReporter::packLeftovers(const std::string& dumpPath) {
    std::vector<std::string> leftovers;
    listLeftoverFiles(dumpPath, leftovers);
    bool native = false;
    for (const std::string& path : leftovers) {
        log.Write("%s", kSeparatorLine);
        log.Write("add file to file list, file path= %s\n", path.c_str());
        log.Write("%s", kSeparatorLine);
        native = native || path.find(kMainDumpName) != std::string::npos;
    }
    if (leftovers.empty()) {
        return;
    }
    const std::string archivePath = newArchivePath(native ? "WINDOWS_NATIVE_ERROR" : "SCRIPT_ERROR");
    if (services.archiver != nullptr && !archivePath.empty()) {
        services.archiver->zipTo(archivePath, leftovers);
    }
    log.Write("zipFileName = %s\n", archivePath.c_str());
}

void KestrixReporter::postArchives(const std::string& dumpPath) {
    std::vector<std::string> archives;
    listCrashArchives(dumpPath, archives);
    for (const std::string& path : archives) {
        postArchive(path);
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
    postFileList(files);
}

bool KestrixReporter::postData(const char* errorType, const void* data, int32_t length, const char* fileName) {
    if (data == nullptr || length < 1) {
        return false;
    }
    setParam("error_type", errorType);
    const std::string folder = getCrashDumpDir();
    // The name comes from a script: it stays inside the dump folder.
    if (folder.empty() || fileName == nullptr || !IsNameInsideFolder(fileName)) {
        log.Write("post file name is invalid, nothing written\n");
        return true;
    }
    const std::string path = fileIn(folder, fileName);
    SafeFile file;
    if (!path.empty() && file.Open(path.c_str(), SafeFile::Mode::kReplace, false)) {
        file.Write(data, static_cast<size_t>(length));
        file.Close();
    }
    const std::string devicePath = getCrashDumpFilePath(kDeviceInfoName);
    dumpDeviceInfo(devicePath);
    postFileList({path, devicePath});
    return true;
}

void KestrixReporter::postFileList(const std::vector<std::string>& files) {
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
    const std::string archivePath = newArchivePath(errorType.c_str());
    if (archivePath.empty()) {
        return;
    }
    if (services.archiver != nullptr) {
        services.archiver->zipTo(archivePath, files);
    }
    // What could not be read stays for the next start.
    postArchive(archivePath);
}

void KestrixReporter::publishCrashTexts() {
    ParamTable crashParams = params;
    const auto version = crashParams.find(kClientVersionParam);
    const std::string fileOrUnknown = fileVersion.empty() ? "unknown" : fileVersion;
    if (version == crashParams.end() || version->second.empty()) {
        crashParams[kClientVersionParam] = fileOrUnknown + "(" + fileOrUnknown + ")";
    } else {
        version->second = CompleteClientVersion(version->second, fileOrUnknown);
    }
    const std::string json = conditionsToJson();
    if (!json.empty()) {
        crashParams["conditions"] = json;
    }
    crashParams["error_type"] = "WINDOWS_NATIVE_ERROR";
    // The key stays off disk: the upload adds the one the client runs with.
    crashParams.erase(kAppKeyParam);

    CrashTexts texts;
    texts.paramText = ansiToUtf8(JoinParams(crashParams));
    texts.paramJson = ParamsToJson(crashParams);
    const std::string project = projectParam();
    texts.crashDumpFolder = CrashDumpFolderOf(dataFolder, project);
    texts.fullDumpFolder = FullDumpFolderOf(dataFolder, project);
    texts.dataFolder = dataFolder;
    texts.fullDump = fullDump;
    const time_t now = std::time(nullptr);
    const CrashTexts* current = crashSnapshot.Current();
    texts.zone = current != nullptr && !current->zone.IsStale(now) ? current->zone : ZoneSnapshot::Take(now);
    crashSnapshot.Publish(std::move(texts));
}

}  // namespace zubo::crashreport
