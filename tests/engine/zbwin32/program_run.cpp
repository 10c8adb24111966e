/*
 * Starts the real program for a test and gathers what it leaves behind. StartProgram sends
 * standard error and the sanitizers' reports into the run's scratch folder, where StandardError
 * and SanitizerReports find them. The waits poll through WaitFor with a short pause, and
 * WaitForEnd also reaps the process.
 */
#include "tests/engine/zbwin32/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/win32/win32_shell.h"
#include "tests/support/x_display.h"

namespace zubo::testing {

namespace {

// A prefix, not a whole file name: the sanitizers append the process id to log_path.
constexpr const char* kSanitizerLogName = "sanitizer";

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// The options the test command gives, with the run's own report files.
std::string SanitizerOptions(const char* variable, const ProgramRun& run) {
    const char* given = std::getenv(variable);
    std::string options = given != nullptr ? given : "";
    // Options are separated by colons, so one is added only after given options: "a=1" becomes
    // "a=1:log_path=...".
    if (!options.empty()) {
        options += ':';
    }
    return std::string(variable) + "=" + options + "log_path=" + (run.scratch / kSanitizerLogName).string();
}

}  // namespace

// A file that can't be opened reads as empty text, which lets WaitForLine start before the log
// exists.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text may match anywhere, even within a longer line: "frame 1" is also found in "frame 10".
bool WaitForLine(const std::filesystem::path& file, const std::string& line) {
    return WaitFor([&] { return ReadFile(file).find(line) != std::string::npos; }, &Pause);
}

ClientRunningElsewhere::ClientRunningElsewhere() {
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                               "/zubo-clients-" + std::to_string(getuid());
    // The result is ignored because the folder usually exists already; if it can't be made, no
    // slot opens and Holds() stays false.
    mkdir(folder.c_str(), 0700);
    for (int slot = 0; slot < 64 && held < 0; ++slot) {
        const std::string path = folder + "/client-" + std::to_string(slot) + ".lock";
        // Close-on-exec keeps programs started later from inheriting the descriptor, which would
        // keep the slot locked after this object has gone.
        held = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (held >= 0 && flock(held, LOCK_EX | LOCK_NB) != 0) {
            close(held);
            held = -1;
        }
    }
}

ClientRunningElsewhere::~ClientRunningElsewhere() {
    if (held >= 0) {
        close(held);
    }
}

std::filesystem::path StandardError(const ProgramRun& run) { return run.scratch / "stderr.txt"; }

pid_t StartProgram(const ProgramRun& run) {
    std::vector<std::string> arguments = run.wrapper;
    // The shell gets the program as $0 and the error file as $1, so spaces in either path do no
    // harm, and exec puts the program in the shell's own process.
    const std::vector<std::string> program = {
        "env",
        "-C",
        run.game.string(),
        "TMPDIR=" + run.scratch.string(),
        std::string("LSAN_OPTIONS=intercept_tls_get_addr=0:print_suppressions=0:suppressions=") +
            ZUBO_LSAN_SUPPRESSIONS,
        SanitizerOptions("ASAN_OPTIONS", run),
        SanitizerOptions("UBSAN_OPTIONS", run),
        "sh",
        "-c",
        "exec \"$0\" 2>\"$1\"",
        ZUBO_PROGRAM,
        StandardError(run).string()};
    arguments.insert(arguments.end(), program.begin(), program.end());
    return winapi::LaunchProcess(arguments);
}

std::vector<std::string> SanitizerReports(const ProgramRun& run) {
    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(run.scratch)) {
        if (entry.path().filename().string().rfind(kSanitizerLogName, 0) == 0) {
            reports.push_back(ReadFile(entry.path()));
        }
    }
    return reports;
}

int WaitForEnd(pid_t program) {
    int status = -1;
    // With WNOHANG, waitpid returns 0 while the process runs. The status is passed on undecoded,
    // so callers need WIFEXITED and WEXITSTATUS.
    if (WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }, &Pause)) {
        return status;
    }
    kill(program, SIGKILL);
    // Collects the killed process so that it doesn't remain as a zombie.
    waitpid(program, &status, 0);
    return -1;
}

}  // namespace zubo::testing
