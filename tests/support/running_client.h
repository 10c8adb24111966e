#pragma once

// What the tests of the running client share: the program started on a copy of the sample game,
// killed when a test leaves it running, and the copy's files and log read and written as text.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/support/x_display.h"

namespace zubo::testing {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// Waits as long as WaitFor (x_display.h) for the file to hold the text.
inline bool WaitForText(const std::filesystem::path& file, const std::string& text) {
    return WaitFor([&] { return ReadText(file).find(text) != std::string::npos; },
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
}

// A copy of the sample game in the folder, without its log, whose init.py's start() goes on with
// the lines given once the sample's scene is current.
inline void CopySampleGame(const std::filesystem::path& samples, const std::filesystem::path& folder,
                           const std::string& startLines) {
    std::filesystem::copy(samples, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");
    std::string init = ReadText(folder / "script" / "init.py");
    const std::string current = "    world.set_active_scene(scene)\n";
    const size_t at = init.find(current);
    ASSERT_NE(at, std::string::npos);
    init.insert(at + current.size(), startLines);
    WriteText(folder / "script" / "init.py", init);
}

// Starts the program in the game's folder with the extra environment (NAME=value each), its
// temporary files in `temporary` and the leak checker's suppressions from the file given; the
// process id, or -1 when it did not start.
inline pid_t LaunchInGame(const std::string& program, const std::filesystem::path& game,
                          const std::filesystem::path& temporary, const std::vector<std::string>& environment,
                          const std::string& leakSuppressions) {
    std::vector<std::string> command = {"env", "-C", game.string(), "TMPDIR=" + temporary.string(),
                                        "LSAN_OPTIONS=suppressions=" + leakSuppressions};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(program);
    return winapi::LaunchProcess(command);
}

// A started program, killed when the test leaves it running.
class StartedProgram {
public:
    explicit StartedProgram(pid_t pid) : pid(pid) {}
    ~StartedProgram() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    // Waits for the end; the exit status, or -1 when it had to be killed.
    int Wait() {
        int status = -1;
        const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        if (!ended)
            return -1;
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid;
};

}  // namespace zubo::testing
