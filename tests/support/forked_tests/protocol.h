#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The launcher's one request on a fresh connection (a sequenced-packet socket: one message each), and
// the server's replies: Started with the child's pid, then Ended with its wait status; Refused when
// the server cannot fork the test as a fresh start would run it.
namespace zubo::testing::forked {

inline constexpr uint32_t kRequestMagic = 0x5a465431;  // "ZFT1"
// A request is a header, the key and the arguments: far below this for any test.
inline constexpr size_t kMaxRequestSize = 256 * 1024;
inline constexpr uint32_t kMaxArguments = 4096;

struct Request {
    std::string key;
    std::vector<std::string> arguments;  // the program's name first
    mode_t fileMask = 022;
    std::array<int, 3> standardFiles{-1, -1, -1};  // stdin, stdout, stderr
};

enum class ReplyKind : uint32_t { kStarted = 1, kEnded = 2, kRefused = 3 };

struct Reply {
    ReplyKind kind;
    int32_t value;  // the child's pid, or its wait status
};

bool SendRequest(int connection, const Request& request);
// Reads one request; the descriptors it carries are the caller's (closed on failure).
std::optional<Request> ReceiveRequest(int connection);

bool SendReply(int connection, Reply reply);
// None when the peer closed the connection or sent something else.
std::optional<Reply> ReceiveReply(int connection);

}  // namespace zubo::testing::forked
