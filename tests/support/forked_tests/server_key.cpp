/*
 * Decides which server a launcher belongs to and where that server's socket lies. KeyMaterial
 * joins everything that could make a freshly started program behave differently: the program file,
 * the state from ProcessState, the working folder, the arguments and the environment.
 * PlaceOfServer hashes that text into a file name in a private folder, so launchers with equal
 * keys meet at one socket. Functions returning an optional give no value when no usable place or
 * folder can be had.
 */
#include "tests/support/forked_tests/server_key.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zubo::testing::forked {
namespace {

// Each field goes with its length, so that no two keys read alike.
void AddField(std::string& key, const std::string& field) {
    // "ab" and "c" become "2:ab1:c", while "a" and "bc" become "1:a2:bc".
    key += std::to_string(field.size());
    key += ':';
    key += field;
}

// A replaced file differs by inode, a rewritten one by size or times. The change time also moves
// when a tool sets the modification time back.
std::string FileIdentity(const struct stat& file) {
    char text[160];
    std::snprintf(text, sizeof(text), "%ju %ju %jd %jd.%09ld %jd.%09ld", static_cast<uintmax_t>(file.st_dev),
                  static_cast<uintmax_t>(file.st_ino), static_cast<intmax_t>(file.st_size),
                  static_cast<intmax_t>(file.st_mtim.tv_sec), file.st_mtim.tv_nsec,
                  static_cast<intmax_t>(file.st_ctim.tv_sec), file.st_ctim.tv_nsec);
    return text;
}

bool IsServerVariable(const char* entry) {
    for (const char* name : {kServerSocketVariable, kServerReadyVariable, kServerStateVariable}) {
        const size_t length = std::strlen(name);
        // The '=' must follow directly, so a variable whose longer name merely begins with one of
        // these still counts.
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') {
            return true;
        }
    }
    return false;
}

// FNV-1a: the name only has to tell keys apart, the server compares the whole key.
std::string Hash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    // Unsigned bytes keep characters above 127 from being sign-extended into the hash.
    for (const unsigned char byte : text) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    // Sixteen digits, padded with zeros, and the NUL: the name's length does not depend on the
    // hash.
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016jx", static_cast<uintmax_t>(hash));
    return hex;
}

}  // namespace

// Lists what a process keeps across exec and a server's children would inherit from the server
// instead of from their launcher. The order of the parts is fixed, since the text is compared as
// it stands.
std::string ProcessState() {
    std::string state = "mask";
    sigset_t blocked;
    // A null set changes nothing and just reads the mask.
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    for (int signal = 1; signal < NSIG; ++signal) {
        state += sigismember(&blocked, signal) == 1 ? '1' : '0';
    }
    // A handler does not survive exec; an ignored signal does.
    state += " ignored ";
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        state += sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN ? '1' : '0';
    }
    // -1 is a valid nice value, so errno, cleared beforehand, is what tells a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    state += " nice " + (errno == 0 ? std::to_string(nice) : std::string("?"));
    state += " cpus ";
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof(cpus), &cpus) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &cpus)) {
                state += std::to_string(cpu) + ',';
            }
        }
    } else {
        state += '?';
    }
    state += " limits";
    for (int resource = 0; resource < RLIMIT_NLIMITS; ++resource) {
        rlimit limit{};
        if (getrlimit(static_cast<__rlimit_resource_t>(resource), &limit) == 0) {
            // Soft and hard limit; an unlimited one appears as its large number.
            state += ' ' + std::to_string(limit.rlim_cur) + '/' + std::to_string(limit.rlim_max);
        } else {
            state += " ?";
        }
    }
    return state;
}

// Tests of one program differ in this argument, so leaving it out lets them share a server: {"p",
// "--gtest_filter=A.b", "--x"} gives {"p", "--x"}.
std::vector<std::string> ArgumentsButTestFilter(const std::vector<std::string>& arguments) {
    std::vector<std::string> kept;
    for (const std::string& argument : arguments) {
        if (argument.rfind("--gtest_filter=", 0) != 0) {
            kept.push_back(argument);
        }
    }
    return kept;
}

std::string KeyMaterial(const struct stat& program, const std::string& workingFolder,
                        const std::vector<std::string>& arguments, char* const* environment,
                        const std::string& processState) {
    std::string key;
    AddField(key, FileIdentity(program));
    AddField(key, processState);
    AddField(key, workingFolder);
    const std::vector<std::string> counted = ArgumentsButTestFilter(arguments);
    // The count marks where the arguments stop, so an argument can't pass for an environment entry
    // in another key.
    AddField(key, std::to_string(counted.size()));
    for (const std::string& argument : counted) {
        AddField(key, argument);
    }
    std::vector<std::string> entries;
    for (char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        if (!IsServerVariable(*entry)) {
            entries.emplace_back(*entry);
        }
    }
    // The order of the environment has no meaning, so two launchers that differ just in it get the
    // same key.
    std::sort(entries.begin(), entries.end());
    AddField(key, std::to_string(entries.size()));
    for (const std::string& entry : entries) {
        AddField(key, entry);
    }
    return key;
}

std::optional<ServerPlace> PlaceOfServer(const std::string& keyMaterial) {
    const char* scratch = std::getenv("TMPDIR");
    const std::string folder =
        std::string(scratch != nullptr && scratch[0] != '\0' ? scratch : "/tmp") + "/zubo-test-servers";
    // An existing folder is fine at this point; the checks below decide whether it may be used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    // Only a folder of our own that nobody else may enter, not one another user or a link put there.
    struct stat made;
    // lstat looks at a link itself, which then fails the folder test; stat would follow it.
    if (lstat(folder.c_str(), &made) != 0 || !S_ISDIR(made.st_mode) || made.st_uid != geteuid() ||
        (made.st_mode & 077) != 0) {
        return std::nullopt;
    }
    ServerPlace place = PlaceOfSocket(folder + "/" + Hash(keyMaterial) + std::string(kSocketSuffix));
    // Equal length is refused too, because the NUL needs a byte: with 108 bytes the path may have
    // 107.
    if (place.socket.size() >= sizeof(sockaddr_un{}.sun_path)) {
        return std::nullopt;
    }
    return place;
}

// The lock lies beside the socket under the same base name. A path without the suffix keeps its
// whole name and gets ".lock" appended.
ServerPlace PlaceOfSocket(const std::string& socket) {
    std::string base = socket;
    if (base.size() >= kSocketSuffix.size() &&
        std::string_view(base).substr(base.size() - kSocketSuffix.size()) == kSocketSuffix) {
        base.resize(base.size() - kSocketSuffix.size());
    }
    return {socket, base + ".lock"};
}

// The kernel supplies these credentials, not the peer's messages. A failed query counts as a
// stranger.
bool PeerIsUs(int connection) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == geteuid();
}

std::optional<std::string> WorkingFolder() {
    std::string folder(4096, '\0');
    // Fails when the folder was removed or its path does not fit the buffer, and the caller gets
    // no value.
    if (getcwd(folder.data(), folder.size()) == nullptr) {
        return std::nullopt;
    }
    // Cuts the unused NULs, which would otherwise become part of the key.
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

}  // namespace zubo::testing::forked
