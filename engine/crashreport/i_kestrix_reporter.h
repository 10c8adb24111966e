#pragma once

#include <cstdint>

namespace zubo::crashreport {

// The crash reporter as the crash-report hand-off drives it. Texts are UTF-8; every returned
// text stays valid until the next call of the same operation.
class IKestrixReporter {
public:
    // The uploaded file's name and the HTTP status, after each upload.
    using UploadCallback = void (*)(const char* fileName, int status);
    // Called at the end of the native crash path, after the dump and the parameter file.
    using CrashCallback = void (*)();

    virtual ~IKestrixReporter() = default;

    // A parameter every later report carries; an empty "client_v" is refused.
    virtual void setParam(const char* key, const char* value) = 0;
    // "unkown" for a key that was never set.
    virtual const char* getParam(const char* key) = 0;
    // Whether the key was ever set: "unkown" may also be a value someone set.
    virtual bool hasParam(const char* key) = 0;

    virtual void setDebugMode(bool on) = 0;
    virtual bool getDebugMode() = 0;

    // Null or over-long texts are refused; the empty text clears the branch.
    virtual void setBranch(const char* branch) = 0;
    // Add a value to, or remove it from, the set under a condition key; whether they acted.
    virtual bool safelyBindCondition(const char* key, const char* value) = 0;
    virtual bool safelyUnbindCondition(const char* key, const char* value) = 0;

    virtual void setAutoUpload(bool on) = 0;
    virtual bool getAutoUpload() = 0;
    // True for full dumps, false for main dumps.
    virtual void setFullDump(bool on) = 0;
    virtual bool getFullDump() = 0;

    virtual void setUploadUrl(const char* url) = 0;
    // The built-in endpoint while none was set.
    virtual const char* getUploadUrl() = 0;
    // The crash-dump folder, made if missing; empty without local application data.
    virtual const char* getDumpPath() = 0;
    // For the crash callback: the crash-dump folder the crash path writes to, as last prepared,
    // without allocating or making folders; empty before the reporter prepared one.
    virtual const char* getCrashDumpFolder() = 0;

    virtual void setUploadCallback(UploadCallback callback) = 0;
    virtual void setCrashCallback(CrashCallback callback) = 0;

    // Installs the crash hook, packs what an earlier crash left and posts every archive waiting; the
    // start waits for each post, at most its time-out.
    virtual void startCrashHandle() = 0;
    // Write a block of data as a file of the given name in the dump folder, with "error_type"
    // "OTHER" or "SCRIPT_ERROR", and post it with a device file at once; false only for missing data.
    virtual bool postOtherData(const void* data, int32_t length, const char* fileName) = 0;
    virtual bool postScriptErrorData(const void* data, int32_t length, const char* fileName) = 0;
    // Pack the listed files (two or more) into one archive, deleted once packed, and post it at once.
    virtual void postFiles(const char* const* paths, int32_t count) = 0;
};

}  // namespace zubo::crashreport
