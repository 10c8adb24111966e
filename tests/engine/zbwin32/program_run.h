#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The real program started on a game folder, as its tests do it: its running-client marks under
// the run's own TMPDIR, the leak checker told what of the interpreter and the system libraries to
// pass over (tests/support/lsan_suppressions.txt), and the sanitizers' reports written to files of
// the run's folder.
namespace zubo::testing {

std::string ReadFile(const std::filesystem::path& path);

// Waits until the file holds the line (up to thirty seconds).
bool WaitForLine(const std::filesystem::path& file, const std::string& line);

// Holds a slot of this user's shared marks of running clients, as a client started elsewhere does
// (another checkout's tests, a game left open), until it goes.
class ClientRunningElsewhere {
public:
    ClientRunningElsewhere();
    ~ClientRunningElsewhere();
    ClientRunningElsewhere(const ClientRunningElsewhere&) = delete;
    ClientRunningElsewhere& operator=(const ClientRunningElsewhere&) = delete;
    bool Holds() const { return held >= 0; }

private:
    int held = -1;
};

struct ProgramRun {
    // Where the run keeps its marks, its standard error and the sanitizers' reports.
    std::filesystem::path scratch;
    std::filesystem::path game;
    // Ahead of the program: a wrapper such as xvfb-run with its arguments.
    std::vector<std::string> wrapper;
};

// Starts the program in the game folder; its standard error goes to StandardError(run).
pid_t StartProgram(const ProgramRun& run);
std::filesystem::path StandardError(const ProgramRun& run);
// The sanitizers' reports the run left, one text a report; empty when there were none.
std::vector<std::string> SanitizerReports(const ProgramRun& run);

// Waits up to thirty seconds for the process to end, then kills it; its wait status, -1 when it
// had to be killed.
int WaitForEnd(pid_t program);

}  // namespace zubo::testing
