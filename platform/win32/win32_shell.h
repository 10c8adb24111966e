#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

// Starting other programs, never through a shell: each argument reaches the program as it is.
namespace winapi {

// "open" hands the file or address to the desktop's opener (xdg-open). Answers a value
// above 32 when the opener started.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters, const char* folder,
                        int32_t show);
// The opener program, "xdg-open" unless changed (tests put a recorder there).
std::string GetUrlOpenerProgram();
void SetUrlOpenerProgram(const std::string& program);

// Starts arguments[0] (looked up on PATH when it has no '/') with the rest as its
// arguments. The child's id, or -1.
pid_t LaunchProcess(const std::vector<std::string>& arguments);
// LaunchProcess, with the child's end collected by a thread of its own.
bool LaunchDetachedProcess(const std::vector<std::string>& arguments);
// Runs to its end and collects its standard output; false when it could not start. started is
// told the child's id once it runs, before its end is collected.
bool RunProcessForOutput(const std::vector<std::string>& arguments, std::string* output, int* exitCode,
                         const std::function<void(pid_t)>& started = nullptr);
bool IsProgramOnPath(const char* name);

}  // namespace winapi
