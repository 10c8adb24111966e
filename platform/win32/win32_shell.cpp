/*
 * Starts other programs with posix_spawn and collects how they end. Spawn is the one place a child
 * is made: LaunchProcess returns its id, LaunchDetachedProcess also hands that id to a waiting
 * thread, and RunProcessForOutput ties the child's output to a pipe that it reads to the end.
 * ShellExecuteA is a detached launch of the opener program, whose name is shared by all threads
 * under a mutex.
 */
#include "platform/win32/win32_shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace winapi {

namespace {

struct OpenerSlot {
    std::mutex mutex;
    std::string program = "xdg-open";
};

OpenerSlot& Opener() {
    static OpenerSlot slot;
    return slot;
}

// The pointers borrow the strings' own storage, so arguments must outlive the result and stay
// unchanged. posix_spawn finds the end of the list by the closing null.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// The step that closes descriptors is added after the caller's own actions, and they run in that
// order: a pipe end is first copied onto standard output, then its original is closed.
pid_t Spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t* actions) {
    if (arguments.empty() || arguments[0].empty()) {
        return -1;
    }
    posix_spawn_file_actions_t ownActions;
    if (actions == nullptr) {
        posix_spawn_file_actions_init(&ownActions);
        actions = &ownActions;
    }
    // A child gets the standard streams only: an inherited server connection or file would stay open in a
    // browser the game started long after the game closed it.
    posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1);
    std::vector<char*> argv = ArgumentVector(arguments);
    pid_t child = -1;
    // "xdg-open" is searched for on PATH; "/usr/bin/xdg-open" is taken as it stands.
    const bool onPath = arguments[0].find('/') == std::string::npos;
    const int result = onPath ? posix_spawnp(&child, argv[0], actions, nullptr, argv.data(), environ)
                              : posix_spawn(&child, argv[0], actions, nullptr, argv.data(), environ);
    if (actions == &ownActions) {
        posix_spawn_file_actions_destroy(&ownActions);
    }
    return result == 0 ? child : -1;
}

// Answers the exit code, or -1 for a child ended by a signal. A wait broken off by a signal to
// this process is taken up again.
int WaitForChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters, const char* folder,
                        int32_t show) {
    // Values up to 32 are the system's error codes.
    constexpr uintptr_t kFileNotFound = 2;
    constexpr uintptr_t kStarted = 42;
    if (file == nullptr || *file == '\0' || (verb != nullptr && std::strcmp(verb, "open") != 0)) {
        return reinterpret_cast<HINSTANCE>(kFileNotFound);
    }
    // Success means the opener was started, not that it could open the file.
    const bool started = LaunchDetachedProcess({GetUrlOpenerProgram(), file});
    return reinterpret_cast<HINSTANCE>(started ? kStarted : kFileNotFound);
}

std::string GetUrlOpenerProgram() {
    std::lock_guard<std::mutex> guard(Opener().mutex);
    return Opener().program;
}

void SetUrlOpenerProgram(const std::string& program) {
    std::lock_guard<std::mutex> guard(Opener().mutex);
    Opener().program = program;
}

pid_t LaunchProcess(const std::vector<std::string>& arguments) { return Spawn(arguments, nullptr); }

bool LaunchDetachedProcess(const std::vector<std::string>& arguments) {
    const pid_t child = LaunchProcess(arguments);
    if (child < 0) {
        return false;
    }
    // Without a wait the ended child would stay in the process table as a zombie.
    std::thread([child] { WaitForChild(child); }).detach();
    return true;
}

bool RunProcessForOutput(const std::vector<std::string>& arguments, std::string* output, int* exitCode,
                         const std::function<void(pid_t)>& started) {
    int pipeEnds[2];
    // With O_CLOEXEC a program started elsewhere at the same moment does not inherit the write
    // end; holding it, that program would delay the end of the output. The copy made by dup2 loses
    // the flag and so reaches the child.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const pid_t child = Spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before the loop, or read would never report the end.
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return false;
    }
    if (started) {
        started(child);
    }
    output->clear();
    char buffer[4096];
    // The pipe is emptied before the wait: a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
        if (got > 0) {
            output->append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    const int code = WaitForChild(child);
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    return true;
}

bool IsProgramOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (name == nullptr || *name == '\0' || path == nullptr) {
        return false;
    }
    std::string folders(path);
    size_t start = 0;
    while (start <= folders.size()) {
        // For "/bin:/usr/bin" (13 characters) the parts are 0 to 4 and 5 to 13; start then becomes
        // 14 and the loop ends. Empty parts are skipped.
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace winapi
