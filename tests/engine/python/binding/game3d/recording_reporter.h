/*
 * Keeps crash-report settings, parameters and posts in memory, so a test can check a hand-off
 * without anything being uploaded. Setters fill public fields and the matching getters read them
 * back, while the post calls take a snapshot of the current parameters as text. Changing a
 * parameter later leaves lines already recorded as they were.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/crashreport/i_kestrix_reporter.h"

namespace zubo::python::testing {

// The crash reporter as the hand-off drives it: parameters kept as the real one keeps them
// ("unkown" for a key never set), posts recorded with the parameters they were made under.
class RecordingReporter final : public crashreport::IKestrixReporter {
public:
    // A repeated key overwrites the earlier value. Neither pointer may be null, since both become
    // std::string.
    void setParam(const char* key, const char* value) override { params[key] = value; }
    const char* getParam(const char* key) override;
    // Tells a key that was never set from one whose value really is "unkown", which getParam alone
    // cannot.
    bool hasParam(const char* key) override { return params.count(key) != 0; }
    void setDebugMode(bool on) override { debugMode = on; }
    bool getDebugMode() override { return debugMode; }
    void setBranch(const char* text) override { branch = text; }
    bool safelyBindCondition(const char* key, const char* value) override;
    bool safelyUnbindCondition(const char* key, const char* value) override;
    void setAutoUpload(bool on) override { autoUpload = on; }
    bool getAutoUpload() override { return autoUpload; }
    void setFullDump(bool on) override { fullDump = on; }
    bool getFullDump() override { return fullDump; }
    void setUploadUrl(const char* url) override { uploadUrl = url; }
    const char* getUploadUrl() override { return uploadUrl.c_str(); }
    const char* getDumpPath() override { return "/tmp/dumps"; }
    const char* getCrashDumpFolder() override { return "/tmp/dumps"; }
    // The callback is dropped, so it is never invoked from here; the same goes for the crash
    // callback.
    void setUploadCallback(UploadCallback) override {}
    void setCrashCallback(CrashCallback) override {}
    void startCrashHandle() override {}
    bool postOtherData(const void* data, int32_t length, const char* fileName) override;
    bool postScriptErrorData(const void* data, int32_t length, const char* fileName) override;
    void postFiles(const char* const* paths, int32_t count) override;

    // "<kind> <file> <error_type> <identify> <bytes>" per post.
    std::vector<std::string> posts;
    // Binds and unbinds share one list in call order, as "bind key=value" or "unbind key=value".
    std::vector<std::string> conditions;
    std::map<std::string, std::string> params;
    bool debugMode = false;
    bool autoUpload = true;
    bool fullDump = false;
    std::string branch;
    std::string uploadUrl = "http://127.0.0.1/upload";

private:
    void Note(const char* kind, const void* data, int32_t length, const char* fileName);
    // Backs the pointer getParam returns; a local string would be destroyed before the caller
    // could read it.
    std::string result;
};

}  // namespace zubo::python::testing
