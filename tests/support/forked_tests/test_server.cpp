#include "tests/support/forked_tests/test_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/forked_tests/protocol.h"
#include "tests/support/forked_tests/server_key.h"

namespace zubo::testing::forked {
namespace {

// Long enough to carry a program's tests over the gaps of a parallel run, short enough that a server
// outlives the run by seconds.
constexpr auto kIdleTime = std::chrono::seconds(5);
constexpr int kTickMilliseconds = 250;

struct Job {
    pid_t child = -1;
    int process = -1;     // the child's pidfd
    int connection = -1;  // the launcher's; -1 once it went
};

struct Place {
    ServerPlace files;
    ino_t socketNode = 0;
};

// The signals that end a server (CTest's Ctrl-C reaches its group): it leaves as when idle, with its tests.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t g_endingSignal = 0;

void NoteEndingSignal(int signal) { g_endingSignal = signal; }

// The request's arguments outlive the server's frame: the child's main goes on with them.
std::vector<std::string> g_arguments;
std::vector<char*> g_argumentPointers;

size_t ThreadCount() {
    size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            count += entry->d_name[0] != '.';
        }
        closedir(tasks);
    }
    return count;
}

bool IsStillOurs(const Place& place) {
    struct stat now;
    return stat(place.files.socket.c_str(), &now) == 0 && now.st_ino == place.socketNode;
}

// Under the launchers' lock, so that no launcher starts a second server while this one leaves. Those
// that connected before the socket went are refused and run their tests themselves.
void Withdraw(const Place& place, int listener) {
    const int lock = open(place.files.lock.c_str(), O_RDWR | O_CLOEXEC);
    if (lock >= 0) {
        flock(lock, LOCK_EX);
    }
    if (IsStillOurs(place)) {
        unlink(place.files.socket.c_str());
    }
    if (lock >= 0) {
        close(lock);
    }
    fcntl(listener, F_SETFL, fcntl(listener, F_GETFL) | O_NONBLOCK);
    int connection;
    while ((connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0 || errno == EINTR) {
        if (connection >= 0) {
            SendReply(connection, {ReplyKind::kRefused, 0});
            close(connection);
        }
    }
}

void KillGroup(const Job& job) {
    kill(-job.child, SIGKILL);
    kill(job.child, SIGKILL);
}

[[noreturn]] void Leave(std::list<Job>& jobs) {
    for (Job& job : jobs) {
        KillGroup(job);
        int status;
        while (waitpid(job.child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    _exit(0);
}

class Server {
public:
    Server(Place place, int listener, std::string key)
        : place(std::move(place)), listener(listener), key(std::move(key)) {
        // The server waits for its children; each child gets back what the program started with.
        struct sigaction waited {};
        waited.sa_handler = SIG_DFL;
        sigaction(SIGCHLD, &waited, &startingChildAction);
        // Without SA_RESTART: the signal ends the server's wait in poll.
        struct sigaction ending {};
        ending.sa_handler = NoteEndingSignal;
        sigemptyset(&ending.sa_mask);
        for (size_t index = 0; index < std::size(kEndingSignals); ++index) {
            sigaction(kEndingSignals[index], &ending, &startingEndingActions[index]);
        }
    }

    // Returns only in a child, with its request.
    Request Run() {
        auto lastActivity = std::chrono::steady_clock::now();
        for (;;) {
            std::vector<pollfd> watched{{listener, POLLIN, 0}};
            for (const Job& job : jobs) {
                watched.push_back({job.process, POLLIN, 0});
                watched.push_back({job.connection, static_cast<short>(job.connection >= 0 ? POLLIN : 0), 0});
            }
            const int ready = poll(watched.data(), watched.size(), kTickMilliseconds);
            if ((ready < 0 && errno != EINTR) || g_endingSignal != 0) {
                Withdraw(place, listener);
                Leave(jobs);
            }
            // The run's scratch folder went with the run.
            if (!IsStillOurs(place)) {
                Leave(jobs);
            }
            if (ready > 0) {
                lastActivity = std::chrono::steady_clock::now();
                size_t index = 1;
                for (auto job = jobs.begin(); job != jobs.end(); index += 2) {
                    if (watched[index + 1].revents != 0) {
                        LauncherGone(*job);
                    }
                    job = watched[index].revents != 0 && Reap(*job) ? jobs.erase(job) : std::next(job);
                }
                if (watched[0].revents & POLLIN) {
                    if (std::optional<Request> request = Accept()) {
                        return *request;
                    }
                }
            } else if (jobs.empty() && std::chrono::steady_clock::now() - lastActivity > kIdleTime) {
                Withdraw(place, listener);
                Leave(jobs);
            }
        }
    }

private:
    // The launcher was killed (CTest's time limit) or ended: its test goes with it, as a fresh start's
    // would.
    void LauncherGone(Job& job) {
        char byte;
        const ssize_t got = recv(job.connection, &byte, 1, MSG_DONTWAIT);
        if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR))) {
            return;
        }
        KillGroup(job);
        close(job.connection);
        job.connection = -1;
    }

    bool Reap(Job& job) {
        int status = 0;
        const pid_t ended = waitpid(job.child, &status, WNOHANG);
        if (ended == 0 || (ended < 0 && errno == EINTR)) {
            return false;
        }
        // Without its status the launcher hears nothing and runs the test itself.
        if (ended == job.child && job.connection >= 0) {
            SendReply(job.connection, {ReplyKind::kEnded, status});
            close(job.connection);
        }
        close(job.process);
        return true;
    }

    std::optional<Request> Accept() {
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            return std::nullopt;
        }
        if (!PeerIsUs(connection)) {
            close(connection);
            return std::nullopt;
        }
        // A launcher sends its request at once; a stuck peer must not hold the server.
        const timeval limit{2, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        std::optional<Request> request = ReceiveRequest(connection);
        // Forked beside a second thread, a child would miss it: such a program's tests start fresh.
        if (!request || request->key != key || ThreadCount() != 1) {
            if (request) {
                for (const int file : request->standardFiles) {
                    close(file);
                }
            }
            SendReply(connection, {ReplyKind::kRefused, 0});
            close(connection);
            return std::nullopt;
        }
        const pid_t server = getpid();
        const pid_t child = fork();
        if (child == 0) {
            BecomeTest(*request, server, connection);
            return request;
        }
        for (const int file : request->standardFiles) {
            close(file);
        }
        const int process = child > 0 ? static_cast<int>(syscall(SYS_pidfd_open, child, 0)) : -1;
        if (child > 0) {
            setpgid(child, child);
        }
        if (process < 0 || !SendReply(connection, {ReplyKind::kStarted, child})) {
            if (child > 0) {
                KillGroup({child, -1, -1});
                int status;
                waitpid(child, &status, 0);
            }
            if (process >= 0) {
                close(process);
            }
            SendReply(connection, {ReplyKind::kRefused, 0});
            close(connection);
            return std::nullopt;
        }
        jobs.push_back({child, process, connection});
        return std::nullopt;
    }

    void BecomeTest(const Request& request, pid_t server, int connection) {
        // A child whose server went has no launcher waiting for it: the launcher runs the test itself.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != server) {
            _exit(1);
        }
        // Its own group, so that what it starts goes with it when its launcher is killed.
        setpgid(0, 0);
        for (int file = 0; file < 3; ++file) {
            dup2(request.standardFiles[file], file);
        }
        for (const int file : request.standardFiles) {
            if (file > 2) {
                close(file);
            }
        }
        close(listener);
        close(connection);
        for (const Job& job : jobs) {
            close(job.process);
            if (job.connection >= 0) {
                close(job.connection);
            }
        }
        umask(request.fileMask);
        sigaction(SIGCHLD, &startingChildAction, nullptr);
        for (size_t index = 0; index < std::size(kEndingSignals); ++index) {
            sigaction(kEndingSignals[index], &startingEndingActions[index], nullptr);
        }
    }

    Place place;
    int listener;
    std::string key;
    std::list<Job> jobs;
    struct sigaction startingChildAction {};
    struct sigaction startingEndingActions[std::size(kEndingSignals)]{};
};

std::optional<int> Listen(const std::string& path) {
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (listener < 0 || path.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, 64) != 0) {
        close(listener);
        return std::nullopt;
    }
    return listener;
}

// The environment the program was started with, as the launcher saw it: what ran before main may have
// changed the process's own, the same way in every start.
std::optional<std::vector<std::string>> StartingEnvironment() {
    const int file = open("/proc/self/environ", O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(file, buffer, sizeof(buffer))) > 0 || (got < 0 && errno == EINTR)) {
        text.append(buffer, got > 0 ? static_cast<size_t>(got) : 0);
    }
    close(file);
    if (got < 0) {
        return std::nullopt;
    }
    std::vector<std::string> entries;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\0', at), text.size());
        entries.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

}  // namespace

void ServeForkedTests(int& argc, char**& argv) {
    const char* socket = std::getenv(kServerSocketVariable);
    if (socket == nullptr) {
        return;
    }
    const std::string path = socket;
    const char* readyText = std::getenv(kServerReadyVariable);
    const int ready = readyText != nullptr ? std::atoi(readyText) : -1;
    const char* stateText = std::getenv(kServerStateVariable);
    const std::string processState = stateText != nullptr ? stateText : "";
    // Not for the children, nor for the death tests' fresh runs they start.
    unsetenv(kServerSocketVariable);
    unsetenv(kServerReadyVariable);
    unsetenv(kServerStateVariable);
    if (ready >= 0) {
        fcntl(ready, F_SETFD, FD_CLOEXEC);
    }
    struct stat program;
    const std::optional<std::string> folder = WorkingFolder();
    const std::optional<int> listener = Listen(path);
    if (!folder || !listener || stat("/proc/self/exe", &program) != 0) {
        _exit(1);
    }
    Place place{PlaceOfSocket(path), 0};
    struct stat made;
    if (stat(path.c_str(), &made) != 0) {
        _exit(1);
    }
    place.socketNode = made.st_ino;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::optional<std::vector<std::string>> started = StartingEnvironment();
    if (!started) {
        _exit(1);
    }
    std::vector<char*> environment;
    for (const std::string& entry : *started) {
        environment.push_back(const_cast<char*>(entry.c_str()));
    }
    environment.push_back(nullptr);
    Server server(place, *listener, KeyMaterial(program, *folder, arguments, environment.data(), processState));
    if (ready >= 0) {
        const char byte = 'R';
        if (write(ready, &byte, 1) != 1) {
            _exit(1);
        }
        close(ready);
    }
    Request request = server.Run();
    g_arguments = std::move(request.arguments);
    for (std::string& argument : g_arguments) {
        g_argumentPointers.push_back(argument.data());
    }
    g_argumentPointers.push_back(nullptr);
    argc = static_cast<int>(g_arguments.size());
    argv = g_argumentPointers.data();
}

}  // namespace zubo::testing::forked
