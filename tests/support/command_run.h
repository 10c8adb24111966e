#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace zubo::testing {

// How a command ended and what it wrote to the streams that were piped: its exit code, minus the
// signal that ended it, or -1 when it did not start.
struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Which standard streams of a started command come back as pipes; the others stay the caller's.
struct CommandPipes {
    bool in = false;
    bool out = false;
    bool err = false;
};

// A started command: its process (-1 when it did not start, with the reason in error) and the
// caller's ends of its pipes (-1 where there is none).
struct StartedCommand {
    pid_t pid = -1;
    int error = 0;
    int in = -1;
    int out = -1;
    int err = -1;
};

inline void CloseCommandPipe(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Starts argv[0] (looked up on PATH) through posix_spawn, which runs none of our code in the child:
// a forked copy of a process whose other threads hold the allocator's lock would hang in its first
// allocation. The caller's pipe ends are close-on-exec, so other children never hold them open.
inline StartedCommand StartCommand(const std::vector<std::string>& argv, CommandPipes pipes) {
    StartedCommand started;
    const bool wanted[3] = {pipes.in, pipes.out, pipes.err};
    int ends[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    auto closeAll = [&ends] {
        for (auto& pair : ends) {
            CloseCommandPipe(pair[0]);
            CloseCommandPipe(pair[1]);
        }
    };
    if (argv.empty()) {
        started.error = EINVAL;
        return started;
    }
    for (int stream = 0; stream < 3; ++stream) {
        if (wanted[stream] && pipe2(ends[stream], O_CLOEXEC) != 0) {
            started.error = errno;
            closeAll();
            return started;
        }
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream = 0; stream < 3; ++stream) {
        if (wanted[stream]) {
            posix_spawn_file_actions_adddup2(&actions, ends[stream][stream == 0 ? 0 : 1], stream);
        }
    }
    // The interpreter ignores SIGPIPE; the command gets the default back, as a shell would give it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    const int error = posix_spawnp(&started.pid, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        started.pid = -1;
        started.error = error;
        closeAll();
        return started;
    }
    CloseCommandPipe(ends[0][0]);
    CloseCommandPipe(ends[1][1]);
    CloseCommandPipe(ends[2][1]);
    started.in = ends[0][1];
    started.out = ends[1][0];
    started.err = ends[2][0];
    return started;
}

// The exit code of a started command once it ends, minus the signal that ended it.
inline int WaitCommand(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
}

// Writes input to the command's stdin pipe while reading its output pipes, so that neither side waits
// on a full pipe, then waits for the command. A command that stops reading early gets no more input.
// The caller ignores SIGPIPE when it gives input (the interpreter does).
inline CommandRun FinishCommand(StartedCommand& command, std::string_view input) {
    CommandRun run;
    if (command.pid < 0) {
        return run;
    }
    if (command.in >= 0 && input.empty()) {
        CloseCommandPipe(command.in);
    }
    if (command.in >= 0) {
        fcntl(command.in, F_SETFL, fcntl(command.in, F_GETFL) | O_NONBLOCK);
    }
    size_t written = 0;
    char buffer[65536];
    while (command.in >= 0 || command.out >= 0 || command.err >= 0) {
        pollfd watched[3];
        int count = 0;
        if (command.in >= 0) {
            watched[count++] = {command.in, POLLOUT, 0};
        }
        if (command.out >= 0) {
            watched[count++] = {command.out, POLLIN, 0};
        }
        if (command.err >= 0) {
            watched[count++] = {command.err, POLLIN, 0};
        }
        if (poll(watched, static_cast<nfds_t>(count), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < count; ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            if (watched[i].fd == command.in) {
                const size_t chunk = std::min(input.size() - written, sizeof(buffer));
                const ssize_t n = write(command.in, input.data() + written, chunk);
                if (n > 0) {
                    written += static_cast<size_t>(n);
                } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                    written = input.size();
                }
                if (written == input.size()) {
                    CloseCommandPipe(command.in);
                }
                continue;
            }
            const bool isOut = watched[i].fd == command.out;
            const ssize_t n = read(watched[i].fd, buffer, sizeof(buffer));
            if (n > 0) {
                (isOut ? run.out : run.err).append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                CloseCommandPipe(isOut ? command.out : command.err);
            }
        }
    }
    CloseCommandPipe(command.in);
    CloseCommandPipe(command.out);
    CloseCommandPipe(command.err);
    run.status = WaitCommand(command.pid);
    command.pid = -1;
    return run;
}

// Runs a command to its end with input on its standard input and what it writes gathered.
inline CommandRun RunCommand(const std::vector<std::string>& argv, std::string_view input = {},
                             CommandPipes pipes = {true, true, true}) {
    StartedCommand command = StartCommand(argv, pipes);
    return FinishCommand(command, input);
}

}  // namespace zubo::testing
