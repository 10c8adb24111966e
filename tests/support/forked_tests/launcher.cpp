// Runs a test program's test in a child of the program's server (tests/support/forked_tests/test_server.h),
// which starts the program once for many tests; CTest runs it in front of each test program of the
// sanitizer build. It exits as the test did. Whatever fails on the way, it runs the program itself.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/forked_tests/protocol.h"
#include "tests/support/forked_tests/server_key.h"

namespace zubo::testing::forked {
namespace {

// A sanitizer build's program under a loaded parallel run can take seconds to start.
constexpr int kServerStartMilliseconds = 120 * 1000;
// An idle server keeps up to some 200 MB of its own (the relocated records): a run whose order mixes
// every program's tests would otherwise keep one per program.
constexpr size_t kMaxServers = 24;

// A failed connect leaves its errno in *failure (0 for any other failure).
std::optional<int> Connect(const std::string& path, int* failure = nullptr);

// A killed server's socket stays behind, answered by nobody: only those that answer count.
size_t ServersIn(const std::string& folder) {
    size_t count = 0;
    if (DIR* entries = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(entries)) {
            const std::string_view name = entry->d_name;
            if (name.size() > kSocketSuffix.size() &&
                name.substr(name.size() - kSocketSuffix.size()) == kSocketSuffix) {
                if (const std::optional<int> connection = Connect(folder + "/" + std::string(name))) {
                    close(*connection);
                    ++count;
                }
            }
        }
        closedir(entries);
    }
    return count;
}

std::optional<int> Connect(const std::string& path, int* failure) {
    if (failure != nullptr) {
        *failure = 0;
    }
    const int connection = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (connection < 0) {
        return std::nullopt;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int connected;
    do {
        connected = connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (connected != 0 && errno == EINTR);
    if (connected != 0 && failure != nullptr) {
        *failure = errno;
    }
    // Only a server of our own user gets our test's files.
    if (connected != 0 || !PeerIsUs(connection)) {
        close(connection);
        return std::nullopt;
    }
    return connection;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Started as nobody's child but init's, with nothing of the test's files: CTest waits for a test's
// output to close and kills a timed-out test's children, and neither may reach a server other tests
// use. It stays in CTest's session: the scheduler shares the CPU between sessions, and a server's
// tests in a session of their own would get a share of the machine as if they were one process.
bool StartServer(const std::vector<std::string>& arguments, const std::string& socket,
                 const std::string& processState) {
    std::vector<std::string> serverArguments{arguments.front()};
    for (const std::string& argument : ArgumentsButTestFilter({arguments.begin() + 1, arguments.end()})) {
        serverArguments.push_back(argument);
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    constexpr int kReadyFile = 3;
    environment.push_back(std::string(kServerSocketVariable) + "=" + socket);
    environment.push_back(std::string(kServerReadyVariable) + "=" + std::to_string(kReadyFile));
    environment.push_back(std::string(kServerStateVariable) + "=" + processState);
    std::vector<char*> argumentPointers = Pointers(serverArguments);
    std::vector<char*> environmentPointers = Pointers(environment);
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        return false;
    }
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t starter = nothing >= 0 ? fork() : -1;
    if (starter == 0) {
        if (fork() == 0) {
            for (int file = 0; file < 3; ++file) {
                dup2(nothing, file);
            }
            if (ready[1] == kReadyFile) {
                fcntl(kReadyFile, F_SETFD, 0);
            } else {
                dup2(ready[1], kReadyFile);
            }
            close_range(kReadyFile + 1, ~0u, 0);
            execve(argumentPointers[0], argumentPointers.data(), environmentPointers.data());
        }
        _exit(0);
    }
    close(ready[1]);
    if (nothing >= 0) {
        close(nothing);
    }
    int status;
    while (starter > 0 && waitpid(starter, &status, 0) < 0 && errno == EINTR) {
    }
    pollfd answer{ready[0], POLLIN, 0};
    char byte = 0;
    const bool started =
        starter > 0 && poll(&answer, 1, kServerStartMilliseconds) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return started && byte == 'R';
}

// The connection to the program's server, started here when none answers; one launcher starts it
// while the others wait on the lock.
std::optional<int> ConnectToServer(const std::vector<std::string>& arguments, const ServerPlace& place,
                                   const std::string& processState) {
    if (std::optional<int> connection = Connect(place.socket)) {
        return connection;
    }
    const int lock = open(place.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        return std::nullopt;
    }
    int locked;
    do {
        locked = flock(lock, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    int failure = 0;
    std::optional<int> connection = locked == 0 ? Connect(place.socket, &failure) : std::nullopt;
    if (!connection && locked == 0 && (failure == ECONNREFUSED || failure == ENOENT)) {
        // Nobody listens there: what is left is a server's that died. Any other failure (no file
        // descriptor left, say) says nothing of the server, whose tests its socket's removal would end.
        unlink(place.socket.c_str());
        const std::string folder = place.socket.substr(0, place.socket.rfind('/'));
        if (ServersIn(folder) < kMaxServers && StartServer(arguments, place.socket, processState)) {
            connection = Connect(place.socket);
        }
    }
    close(lock);
    return connection;
}

// A test whose server went before its end may have left processes in its group writing to our files:
// they go before the test runs once more.
bool EndTestGroup(pid_t group) {
    // Killed, they go at once; a minute is a group nobody reaps.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (kill(-group, SIGKILL) == 0) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The test's wait status, or none when the server did not run it to its end.
std::optional<int> RunInServersChild(const std::vector<std::string>& arguments) {
    struct stat program;
    const std::optional<std::string> folder = WorkingFolder();
    if (!folder || stat(arguments.front().c_str(), &program) != 0) {
        return std::nullopt;
    }
    Request request;
    const std::string processState = ProcessState();
    request.key = KeyMaterial(program, *folder, {arguments.begin() + 1, arguments.end()}, environ, processState);
    const std::optional<ServerPlace> place = PlaceOfServer(request.key);
    if (!place) {
        return std::nullopt;
    }
    const std::optional<int> connection = ConnectToServer(arguments, *place, processState);
    if (!connection) {
        return std::nullopt;
    }
    request.arguments = arguments;
    request.fileMask = umask(022);
    umask(request.fileMask);
    request.standardFiles = {0, 1, 2};
    std::optional<Reply> started = SendRequest(*connection, request) ? ReceiveReply(*connection) : std::nullopt;
    std::optional<Reply> ended;
    if (started && started->kind == ReplyKind::kStarted) {
        ended = ReceiveReply(*connection);
    }
    close(*connection);
    if (!ended || ended->kind != ReplyKind::kEnded) {
        if (started && started->kind == ReplyKind::kStarted && started->value > 0 && !EndTestGroup(started->value)) {
            std::fprintf(stderr, "zubo_test_launcher: the processes of test %d outlive its server\n",
                         static_cast<int>(started->value));
            _exit(1);
        }
        return std::nullopt;
    }
    return ended->value;
}

// Ends this process as the test ended: its exit code, or its signal (without a core of the launcher's
// own, the test's is the one that counts).
[[noreturn]] void EndAs(int status) {
    if (WIFSIGNALED(status)) {
        const int ending = WTERMSIG(status);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        ::signal(ending, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, ending);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(ending);
        _exit(128 + ending);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// The listing of a build's test discovery, and a run the caller switched off, start the program itself.
bool MayBeServed(const std::vector<std::string>& arguments) {
    const char* off = std::getenv("ZUBO_FORKED_TESTS");
    if (off != nullptr && std::strcmp(off, "0") == 0) {
        return false;
    }
    for (const std::string& argument : arguments) {
        if (argument == "--gtest_list_tests") {
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace zubo::testing::forked

int main(int argc, char** argv) {
    using namespace zubo::testing::forked;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (MayBeServed(arguments)) {
        if (const std::optional<int> status = RunInServersChild(arguments)) {
            EndAs(*status);
        }
    }
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], argv[1], std::strerror(errno));
    return 127;
}
