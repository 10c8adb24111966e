#include "engine/log/log_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/log/console_command.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/log_front.h"
#include "engine/utils/shared_string.h"

namespace zubo::common {
namespace {

bool MakeNonBlocking(SocketHandle socket) {
    uint32_t enable = 1;
    return IoctlSocket(socket, FIONBIO, &enable) == 0;
}

bool ParseDecimal(const char* text, long minimum, long maximum, long* value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || parsed < minimum || parsed > maximum) {
        return false;
    }
    *value = parsed;
    return true;
}

}  // namespace

bool IsLoopbackPeer(const sockaddr_in& peer) {
    return peer.sin_family == AF_INET && (ntohl(peer.sin_addr.s_addr) >> 24) == 127;
}

LogSocket& LogSocket::Instance() {
    static LogSocket logSocket;
    return logSocket;
}

LogSocket::LogSocket() = default;

LogSocket::~LogSocket() { Close(); }

void LogSocket::Write(int32_t channel, const char* prefix, const char* text) {
    ScopedLock guard(&lock);
    if (state.load(std::memory_order_relaxed) != kConnected) {
        return;
    }
    const size_t prefixLength = prefix != nullptr ? std::strlen(prefix) : 0;
    const size_t textLength = text != nullptr ? std::strlen(text) : 0;
    if (sendBuffer.size() + prefixLength + textLength + 1 > kBufferLimit) {
        DropViewer("it stopped reading the log");
        return;
    }
    sendBuffer.append(prefix != nullptr ? prefix : "", prefixLength);
    sendBuffer.append(text != nullptr ? text : "", textLength);
    sendBuffer += '\n';
}

void LogSocket::SetOption(const char* name, const char* value) {
    if (name == nullptr || value == nullptr || value[0] == '\0') {
        return;
    }
    long parsed = 0;
    if (std::strcmp(name, "Port") == 0 && ParseDecimal(value, 0, 65535, &parsed)) {
        port = static_cast<uint16_t>(parsed);
    } else if (std::strcmp(name, "DeviceSyncSpan") == 0 && ParseDecimal(value, 0, INT32_MAX, &parsed)) {
        syncSpan = static_cast<int32_t>(parsed);
    }
}

int32_t LogSocket::Open() {
    if (state.load(std::memory_order_acquire) != kClosed) {
        return 0;
    }
    if (SocketStartup() != 0) {
        return -1;
    }
    const SocketHandle socket = CreateSocket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == kInvalidSocket) {
        return -2;
    }
    int32_t result = 0;
    const int reuse = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (SetSocketOption(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0) {
        result = -3;
    } else if (BindSocket(socket, address) != 0) {
        result = -4;
    } else if (ListenSocket(socket, SOMAXCONN) != 0) {
        result = -5;
    } else if (!MakeNonBlocking(socket)) {
        result = -6;
    }
    if (result != 0) {
        CloseSocket(socket);
        return result;
    }
    ScopedLock guard(&lock);
    listenSocket = socket;
    state.store(kListening, std::memory_order_release);
    return 0;
}

int32_t LogSocket::Close() {
    ScopedLock guard(&lock);
    if (clientSocket != kInvalidSocket) {
        CloseSocket(clientSocket);
        clientSocket = kInvalidSocket;
    }
    if (listenSocket == kInvalidSocket) {
        return -1;
    }
    const int closed = CloseSocket(listenSocket);
    listenSocket = kInvalidSocket;
    if (closed != 0) {
        state.store(kClosed, std::memory_order_release);
        return -2;
    }
    state.store(kClosed, std::memory_order_release);
    std::string().swap(sendBuffer);
    sendPosition = 0;
    std::string().swap(receiveBuffer);
    return 0;
}

void LogSocket::Update() {
    const double now = GetElapsedTimeMs();
    if (!synced) {
        synced = true;
        lastSync = now;
    }
    if (now - lastSync > static_cast<double>(syncSpan)) {
        Step();
        lastSync = now;
    }
}

uint16_t LogSocket::ListeningPort() const {
    ScopedLock guard(&lock);
    if (listenSocket == kInvalidSocket) {
        return 0;
    }
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

void LogSocket::Step() {
    std::string command;
    bool haveCommand = false;
    {
        ScopedLock guard(&lock);
        switch (state.load(std::memory_order_acquire)) {
            case kListening:
                AcceptViewer();
                break;
            case kConnected:
                haveCommand = Receive() && TakeCommand(&command);
                break;
            default:
                break;
        }
    }
    // the command may log or wait on other threads, so it runs outside the lock
    if (haveCommand) {
        RunConsoleCommand(SharedString(command.c_str()));
    }
    const char* dropped = nullptr;
    {
        ScopedLock guard(&lock);
        if (state.load(std::memory_order_acquire) == kConnected) {
            Send();
        }
        dropped = dropReason;
        dropReason = nullptr;
    }
    if (dropped != nullptr) {
        LogWarning("Log viewer dropped: %s", dropped);
    }
}

void LogSocket::AcceptViewer() {
    if (clientSocket != kInvalidSocket) {
        return;
    }
    sockaddr_in peer{};
    const SocketHandle viewer = AcceptSocket(listenSocket, &peer);
    if (viewer == kInvalidSocket) {
        return;
    }
    if (!IsLoopbackPeer(peer) || !MakeNonBlocking(viewer)) {
        CloseSocket(viewer);
        return;
    }
    clientSocket = viewer;
    sendBuffer.clear();
    sendPosition = 0;
    receiveBuffer.clear();
    state.store(kConnected, std::memory_order_release);
}

bool LogSocket::Receive() {
    char chunk[kChunkSize];
    for (;;) {
        const int received = RecvSocket(clientSocket, chunk, sizeof(chunk), 0);
        if (received > 0) {
            if (receiveBuffer.size() + static_cast<size_t>(received) > kBufferLimit) {
                DropViewer("it sent more than the log keeps without a line end");
                return false;
            }
            receiveBuffer.append(chunk, static_cast<size_t>(received));
            continue;
        }
        if (received < 0 && SocketLastErrorWouldBlock()) {
            return true;
        }
        DropViewer(nullptr);
        return false;
    }
}

bool LogSocket::TakeCommand(std::string* command) {
    const size_t end = receiveBuffer.find('\n');
    if (end == std::string::npos) {
        return false;
    }
    command->assign(receiveBuffer, 0, end);
    receiveBuffer.erase(0, end + 1);
    return true;
}

void LogSocket::Send() {
    while (sendPosition < sendBuffer.size()) {
        const size_t pending = sendBuffer.size() - sendPosition;
        const int length = static_cast<int>(pending < kChunkSize ? pending : kChunkSize);
        const int sent = SendSocket(clientSocket, sendBuffer.data() + sendPosition, length, 0);
        if (sent < 0) {
            if (!SocketLastErrorWouldBlock()) {
                DropViewer(nullptr);
                return;
            }
            break;
        }
        if (sent == 0) {
            break;
        }
        // what a partial send did not take stays at the front for the next send
        sendPosition += static_cast<size_t>(sent);
    }
    // the sent front goes, so that the limit counts only what still waits
    sendBuffer.erase(0, sendPosition);
    sendPosition = 0;
}

void LogSocket::DropViewer(const char* reason) {
    if (clientSocket != kInvalidSocket) {
        CloseSocket(clientSocket);
        clientSocket = kInvalidSocket;
    }
    std::string().swap(sendBuffer);
    sendPosition = 0;
    std::string().swap(receiveBuffer);
    if (reason != nullptr) {
        dropReason = reason;
    }
    state.store(kListening, std::memory_order_release);
}

}  // namespace zubo::common
