#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/crashreport/i_kestrix_reporter.h"
#include "engine/crashreport/kestrix_log.h"

namespace zubo::crashreport {

// The built-in upload endpoint used while none is set. Deployments set their own collector's
// address; this one only names the local machine.
inline constexpr const char* kBuiltInUploadUrl = "https://localhost/upload";

// The process's crash reporter: the report parameters, conditions, branch and flags that
// every report carries, and the dump folder "<root>\Pluvex\CrashDump\<project>" the reports
// are written to. Posted material is written there and queued; nothing is packed or sent yet.
class KestrixReporter final : public IKestrixReporter {
public:
    // One report written to the dump folder and waiting for the upload.
    struct PendingReport {
        std::string errorType;
        std::vector<std::string> files;  // engine paths
    };

    // The process-wide reporter, rooted in the working directory; made on first use and never
    // destroyed. Null when it cannot be made.
    static KestrixReporter* Instance();

    // rootFolder: the engine path under which "Pluvex" is kept. Removes the reporter log a
    // previous run left there.
    explicit KestrixReporter(std::string rootFolder);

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
    void setUploadCallback(UploadCallback callback) override;
    void setCrashCallback(CrashCallback callback) override;
    void startCrashHandle() override;
    bool postOtherData(const void* data, int32_t length, const char* fileName) override;
    bool postScriptErrorData(const void* data, int32_t length, const char* fileName) override;
    void postFiles(const char* const* paths, int32_t count) override;

    // The branch and the condition sets as compact JSON ({"branch":[..],"key":[..]}), or the
    // empty text when there are none.
    std::string conditionsToJson() const;
    const std::string& getBranch() const { return branch; }
    const std::vector<PendingReport>& getPendingReports() const { return pendingReports; }
    CrashCallback getCrashCallback() const { return crashCallback; }
    UploadCallback getUploadCallback() const { return uploadCallback; }

private:
    bool postData(const char* errorType, const void* data, int32_t length, const char* fileName);
    void postFileList(std::vector<std::string> files);
    // Resolves and creates the dump folder; empty when it cannot be made.
    std::string resolveDumpFolder() const;
    // The null, empty and length checks of the condition operations, each with its message.
    bool checkConditionTexts(const char* key, const char* value, const char* nullMessage, const char* emptyMessage,
                             const char* longMessage);

    std::string rootFolder;
    KestrixLog log;
    std::map<std::string, std::string> params;
    std::map<std::string, std::set<std::string>> conditions;
    std::string branch;
    std::string uploadUrl;
    bool fullDump = false;
    bool autoUpload = true;
    UploadCallback uploadCallback = nullptr;
    CrashCallback crashCallback = nullptr;
    std::vector<PendingReport> pendingReports;

    // Texts handed out until the next call of the same operation.
    std::string paramResult;
    std::string uploadUrlResult;
    std::string dumpPathResult;
};

}  // namespace zubo::crashreport
