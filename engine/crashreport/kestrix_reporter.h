#pragma once

#include <string>
#include <vector>

#include "engine/crashreport/crash_snapshot.h"
#include "engine/crashreport/device_info_file.h"
#include "engine/crashreport/i_kestrix_reporter.h"
#include "engine/crashreport/kestrix_log.h"
#include "engine/crashreport/report_params.h"

namespace zubo::crashreport {

class ICrashFilter;
class IReportArchiver;
class IReportPoster;

// The built-in upload endpoint used while none is set. Deployments set their own collector's
// address (crashreport/UploadUrl); this one only names the local machine.
inline constexpr const char* kBuiltInUploadUrl = "https://localhost/upload";

// The process's crash reporter: the report parameters, device facts, conditions, branch and flags
// that every report carries, and its dump folders "<data>/Pluvex/CrashDump/<project>" and
// ".../FullCrashDump/<project>" under the user's local application data. Main thread only; after each
// change it prepares what the crash path writes (CrashSnapshot), which any thread may then read.
// Script errors, messages and files are packed and posted at once; at each start what a crash left
// is packed and every archive waiting is posted.
class KestrixReporter final : public IKestrixReporter {
public:
    // What startCrashHandle drives: the crash hook, the packing of leftovers and the upload. A
    // service left null is skipped.
    struct Services {
        ICrashFilter* filter = nullptr;
        IReportArchiver* archiver = nullptr;
        IReportPoster* poster = nullptr;
    };

    // The process-wide reporter over the user's local application data; made on first use and never
    // destroyed. Null when it cannot be made.
    static KestrixReporter* Instance();
    // The executable's file version as the build stamps it.
    static std::string BuildFileVersion();

    // dataFolder: the system path below which "Pluvex" is kept; empty keeps every folder and file
    // away. fileVersion: the executable's file version, empty when it has none. Removes the log a
    // previous run left and gathers the machine's facts.
    explicit KestrixReporter(std::string dataFolder, std::string fileVersion = BuildFileVersion());

    void setServices(const Services& services);

    void setParam(const char* key, const char* value) override;
    const char* getParam(const char* key) override;
    bool hasParam(const char* key) override;
    void setDebugMode(bool on) override;
    bool getDebugMode() override;
    void setBranch(const char* branch) override;
    bool safelyBindCondition(const char* key, const char* value) override;
    bool safelyUnbindCondition(const char* key, const char* value) override;
    void setAutoUpload(bool on) override;
    bool getAutoUpload() override;
    void setFullDump(bool on) override;
    bool getFullDump() override;
    void setUploadUrl(const char* url) override;
    const char* getUploadUrl() override;
    const char* getDumpPath() override;
    const char* getCrashDumpFolder() override;
    void setUploadCallback(UploadCallback callback) override;
    void setCrashCallback(CrashCallback callback) override;
    void startCrashHandle() override;
    bool postOtherData(const void* data, int32_t length, const char* fileName) override;
    bool postScriptErrorData(const void* data, int32_t length, const char* fileName) override;
    void postFiles(const char* const* paths, int32_t count) override;

    // The branch and the condition sets as compact JSON, or the empty text when there are none.
    std::string conditionsToJson() const;
    // Completes "client_v" and stores the conditions' JSON under "conditions"; the table as posted.
    const ParamTable& prepareParams();
    // prepareParams, then the table as key ":" value joined by "-".
    std::string paramsToText();
    // The executable's file version, empty when it has none.
    const std::string& getFileVersion() const { return fileVersion; }
    // "client_v" becomes v "(" v ")" with the file version v, or "unknown(unknown)" without one.
    void loadFileVersion();
    // The end of every post: a 200 deletes the archive; the user's callback hears of each.
    void insidePostCallBack(const std::string& path, int code);

    // The crash-dump folder, resolved and made at every call; empty without local application data or
    // when the path would be too long.
    std::string getCrashDumpDir();
    // The folder + "/" + name; empty when there is no folder or the path would be too long.
    std::string getCrashDumpFilePath(const std::string& name);

    // Writes the device-information file at the path.
    void dumpDeviceInfo(const std::string& path);

    const std::string& getBranch() const { return branch; }
    const DeviceInfoTexts& getDeviceTexts() const { return deviceTexts; }
    CrashCallback getCrashCallback() const { return crashCallback; }
    UploadCallback getUploadCallback() const { return uploadCallback; }
    KestrixLog& getLog() { return log; }
    // What a crash writes besides the dump, kept current by every change.
    CrashSnapshot& getCrashSnapshot() { return crashSnapshot; }

private:
    bool postData(const char* errorType, const void* data, int32_t length, const char* fileName);
    void postFileList(const std::vector<std::string>& files);
    // The null, empty and length checks of the condition operations, each with its message.
    bool checkConditionTexts(const char* key, const char* value, const char* nullMessage, const char* emptyMessage,
                             const char* longMessage);
    std::string projectParam() const;
    // A folder's path made and checked, empty when too long.
    std::string madeFolder(std::string folder);
    std::string fileIn(const std::string& folder, const std::string& name);
    void packLeftovers(const std::string& dumpPath);
    void postArchives(const std::string& dumpPath);
    // Reads the archive and posts it with the current parameters; false when it cannot be read.
    bool postArchive(const std::string& path);
    // The crash-dump folder's path for "<kind>_<milliseconds>_crash.zip", the number raised past any
    // archive that exists already; empty without a folder.
    std::string newArchivePath(const char* kind);
    // Prepares what the crash path writes from the current tables.
    void publishCrashTexts();

    std::string dataFolder;
    std::string fileVersion;
    KestrixLog log;
    DeviceTable deviceInfo;
    ParamTable params;
    std::string uploadUrl;
    bool fullDump = false;
    bool autoUpload = true;
    ConditionTable conditions;
    std::string branch;
    UploadCallback uploadCallback = nullptr;
    CrashCallback crashCallback = nullptr;
    Services services;
    DeviceInfoTexts deviceTexts;
    CrashSnapshot crashSnapshot;

    // Texts handed out until the next call of the same operation.
    std::string paramResult;
    std::string uploadUrlResult;
    std::string dumpPathResult;
};

}  // namespace zubo::crashreport
