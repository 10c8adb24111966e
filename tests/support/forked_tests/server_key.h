#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a forked test's start has to agree on with its server: the program file (a rebuilt program
// is another), the working folder, the arguments but the test filter, the whole environment and the
// process state a started program inherits (signal mask and ignored signals, nice, CPU affinity, limits).
// Everything a test program does before main depends on nothing else, so a child of a server with
// the same key starts where a fresh start would.
namespace zubo::testing::forked {

// The environment variables that make a test program a server: the socket path, and the pipe the
// server reports its readiness on. A server's children and the runs they start never see them.
inline constexpr const char* kServerSocketVariable = "ZUBO_TEST_SERVER_SOCKET";
inline constexpr const char* kServerReadyVariable = "ZUBO_TEST_SERVER_READY";
// The process state of the launcher that started the server, as ProcessState() read it before the
// start: what ran before the server's main may change the server's own (a sanitizer's core limit).
inline constexpr const char* kServerStateVariable = "ZUBO_TEST_SERVER_STATE";

// The state a program started from this process inherits, as text.
std::string ProcessState();

// `arguments` leaves out the program's own name; `environment` is an environ-style list.
std::string KeyMaterial(const struct stat& program, const std::string& workingFolder,
                        const std::vector<std::string>& arguments, char* const* environment,
                        const std::string& processState);

// The arguments a key counts, and those a server is started with.
std::vector<std::string> ArgumentsButTestFilter(const std::vector<std::string>& arguments);

// The socket and its lock under <scratch>/zubo-test-servers, named by the key's hash; none when the
// folder cannot be made or the name does not fit a socket address.
struct ServerPlace {
    std::string socket;
    std::string lock;
};
std::optional<ServerPlace> PlaceOfServer(const std::string& keyMaterial);
// The place of the server listening at `socket`.
ServerPlace PlaceOfSocket(const std::string& socket);
inline constexpr std::string_view kSocketSuffix = ".socket";

// Whether the process at the connection's other end runs as this one's user.
bool PeerIsUs(int connection);

std::optional<std::string> WorkingFolder();

}  // namespace zubo::testing::forked
