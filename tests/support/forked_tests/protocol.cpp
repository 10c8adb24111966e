/*
 * Carries the launcher's request and the server's replies over a connected socket, one message per
 * call. SendRequest packs a header, the key and the arguments into one buffer and attaches the
 * three standard descriptors; ReceiveRequest checks and unpacks exactly that layout, so the two
 * must change together. Replies are plain fixed-size structs. Calls interrupted by a signal are
 * repeated, and other failures come back as false or no value.
 */
#include "tests/support/forked_tests/protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zubo::testing::forked {
namespace {

// Sixteen bytes in the machine's own byte order, as both ends run on one machine. The key follows
// without a terminator, then each argument with its NUL: key "ab" with arguments "p" and "x" makes
// 16 + 2 + 2 + 2 = 22 bytes.
struct RequestHeader {
    uint32_t magic;
    uint32_t fileMask;
    uint32_t keySize;
    uint32_t argumentCount;
};

constexpr size_t kFileCount = 3;

// Slots still at -1 hold no descriptor and are passed over.
void CloseAll(const std::array<int, 3>& files) {
    for (const int file : files) {
        if (file >= 0) {
            close(file);
        }
    }
}

}  // namespace

bool SendRequest(int connection, const Request& request) {
    RequestHeader header{kRequestMagic, static_cast<uint32_t>(request.fileMask),
                         static_cast<uint32_t>(request.key.size()), static_cast<uint32_t>(request.arguments.size())};
    std::string body(reinterpret_cast<const char*>(&header), sizeof(header));
    body += request.key;
    for (const std::string& argument : request.arguments) {
        // The extra byte is the string's own NUL, which ReceiveRequest uses to find the argument's
        // end.
        body.append(argument.c_str(), argument.size() + 1);
    }
    // Checked before sending, since the receiver's buffer has this same size and a longer message
    // would arrive cut.
    if (body.size() > kMaxRequestSize || request.arguments.size() > kMaxArguments) {
        return false;
    }
    iovec part{body.data(), body.size()};
    // CMSG_FIRSTHDR treats the buffer as a cmsghdr, so it needs that type's alignment.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kFileCount)] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    cmsghdr* files = CMSG_FIRSTHDR(&message);
    files->cmsg_level = SOL_SOCKET;
    files->cmsg_type = SCM_RIGHTS;
    // CMSG_LEN leaves out the trailing padding that CMSG_SPACE counts: on 64-bit Linux 28 and 32
    // bytes for three descriptors.
    files->cmsg_len = CMSG_LEN(sizeof(int) * kFileCount);
    std::memcpy(CMSG_DATA(files), request.standardFiles.data(), sizeof(int) * kFileCount);
    ssize_t sent;
    do {
        // Without MSG_NOSIGNAL, a peer that has gone would end this process by SIGPIPE instead of
        // giving an error.
        sent = sendmsg(connection, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(body.size());
}

std::optional<Request> ReceiveRequest(int connection) {
    std::vector<char> body(kMaxRequestSize);
    iovec part{body.data(), body.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kFileCount)] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got;
    do {
        // Received descriptors are close-on-exec from the start, so a fork and exec elsewhere
        // can't leak them.
        got = recvmsg(connection, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return std::nullopt;
    }
    Request request;
    // A cut message is noted here but not returned on yet: descriptors that did arrive are already
    // open in this process and must be gathered first, to be closed.
    bool whole = (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0;
    for (cmsghdr* part = CMSG_FIRSTHDR(&message); part != nullptr; part = CMSG_NXTHDR(&message, part)) {
        if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) {
            continue;
        }
        // With 64-bit sizes, three descriptors give (28 - 16) / 4 = 3.
        const size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        std::vector<int> files(count);
        std::memcpy(files.data(), CMSG_DATA(part), count * sizeof(int));
        for (size_t index = 0; index < count; ++index) {
            if (index < kFileCount && request.standardFiles[index] < 0) {
                request.standardFiles[index] = files[index];
            } else {
                // The control buffer's padding can leave room for a fourth descriptor, so a
                // surplus one is closed here and spoils the request.
                close(files[index]);
                whole = false;
            }
        }
    }
    const size_t size = static_cast<size_t>(got);
    RequestHeader header{};
    if (size >= sizeof(header)) {
        std::memcpy(&header, body.data(), sizeof(header));
    }
    // The size test comes first, so the subtraction for keySize can't wrap. A closed peer gives
    // size 0 and fails here.
    whole = whole && size >= sizeof(header) && header.magic == kRequestMagic &&
            header.keySize <= size - sizeof(header) && header.argumentCount >= 1 &&
            header.argumentCount <= kMaxArguments;
    for (const int file : request.standardFiles) {
        whole = whole && file >= 0;
    }
    if (whole) {
        request.fileMask = static_cast<mode_t>(header.fileMask & 0777);
        size_t at = sizeof(header);
        request.key.assign(body.data() + at, header.keySize);
        at += header.keySize;
        while (whole && request.arguments.size() < header.argumentCount) {
            // The search stays within the bytes received; an argument without its NUL makes the
            // request invalid.
            const void* end = at < size ? std::memchr(body.data() + at, '\0', size - at) : nullptr;
            if (end == nullptr) {
                whole = false;
                break;
            }
            const size_t length = static_cast<const char*>(end) - (body.data() + at);
            request.arguments.emplace_back(body.data() + at, length);
            at += length + 1;
        }
        // Bytes left over after the last counted argument also make the request invalid.
        whole = whole && at == size;
    }
    if (!whole) {
        CloseAll(request.standardFiles);
        return std::nullopt;
    }
    return request;
}

bool SendReply(int connection, Reply reply) {
    ssize_t sent;
    do {
        sent = send(connection, &reply, sizeof(reply), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(sizeof(reply));
}

std::optional<Reply> ReceiveReply(int connection) {
    Reply reply{};
    ssize_t got;
    do {
        got = recv(connection, &reply, sizeof(reply), 0);
    } while (got < 0 && errno == EINTR);
    // A closed connection gives 0 bytes and ends here as well.
    if (got != static_cast<ssize_t>(sizeof(reply))) {
        return std::nullopt;
    }
    // The kind came as raw bytes, so it is checked against the known values before a caller relies
    // on it.
    if (reply.kind != ReplyKind::kStarted && reply.kind != ReplyKind::kEnded && reply.kind != ReplyKind::kRefused) {
        return std::nullopt;
    }
    return reply;
}

}  // namespace zubo::testing::forked
