#pragma once

// QLLib, the game's client of the live-streaming application QL: it reaches the application only
// through the application's IPC library ("qlipc.dll", the shared object "qlipc.so" here), which it
// copies into the per-user folder "APPDATA\QL", loads once and binds entry by entry, and it keeps
// a log file of its own beside the mini application. Main thread only; the log may be written
// from any thread.
#include <cstddef>
#include <string>

namespace zubo::qllib {

// Results of the mini calls besides the IPC library's own.
inline constexpr int kGateClosed = -1;
inline constexpr int kLoadFailed = -3;
// Results of the installation lookup besides 0.
inline constexpr int kNotInstalled = -1;
inline constexpr int kDirectoryTooLong = -2;

// Starts the mini application: the IPC library's result, kGateClosed, or kLoadFailed.
int QLLibStartMini(const char* exePath, const char* tag);
// Closes the log, then the mini application: the IPC library's result or kGateClosed.
int QLLibCloseMini();
int QLLibControlMini(const char* command, int context);
// One message into out when the gate is open (out untouched otherwise).
int QLLibGetJsonData(std::string* out, int* aux);

// Finds, copies, loads and binds the IPC library: from dir (the mini application's folder, with
// its trailing backslash), or from the installed application when dir is empty. Once loaded it
// stays, and later calls answer true at once.
bool QLLibLoadIpc(const std::string& dir);
// The installed application's folder with a trailing backslash: 0, kNotInstalled, or
// kDirectoryTooLong when it is not shorter than capacity.
int QLLibFindInstallDir(std::string* out, size_t capacity);
// Copies "sourceDir\name" over "targetDir\name"; a failure is not reported.
void QLLibCopyRuntimeFile(const std::string& sourceDir, const std::string& targetDir, const char* name);
// A file or a folder of that name is there.
bool QLLibFileExists(const std::string& path);

}  // namespace zubo::qllib
