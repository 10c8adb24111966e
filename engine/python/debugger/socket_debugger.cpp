#include "engine/python/debugger/socket_debugger.h"

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>

#include "engine/utils/elapsed_time.h"
#include "engine/utils/log_front.h"

namespace zubo::common {
namespace {

constexpr int kChunk = 1024;
constexpr int32_t kReportLevel = 30;
// A whole frame fits; more waits in the system's buffer until the script has read.
constexpr size_t kReceiveLimit = python::ByteQueue::kMaxFramedMessage + 2;

bool IsLoopback(const sockaddr_in& peer) { return (ntohl(peer.sin_addr.s_addr) >> 24) == 127; }

bool MakeNonBlocking(SocketHandle socket) {
    uint32_t on = 1;
    return IoctlSocket(socket, FIONBIO, &on) == 0;
}

}  // namespace

SocketDebugger::~SocketDebugger() { Close(); }

int32_t SocketDebugger::Listen(uint16_t newPort) {
    if (state != State::kIdle) {
        return kListenOk;
    }
    if (SocketStartup() != 0) {
        return kStartupFailed;
    }
    port = newPort;
    SocketHandle socket = CreateSocket(AF_INET, SOCK_STREAM, 0);
    if (socket == kInvalidSocket) {
        LogMessage(kReportLevel, "GetLastError: %d", errno);
        return kSocketFailed;
    }
    // A restart may bind at once; a port another socket listens on still refuses.
    const int reuse = 1;
    SetSocketOption(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int32_t failure = kListenOk;
    if (BindSocket(socket, address) != 0) {
        failure = kBindFailed;
    } else if (ListenSocket(socket, 0) != 0) {
        failure = kListenFailed;
    } else if (!MakeNonBlocking(socket)) {
        failure = kNonBlockingFailed;
    }
    if (failure != kListenOk) {
        CloseSocket(socket);
        return failure;
    }
    listenSocket = socket;
    state = State::kListening;
    const double until = GetElapsedTimeMs() + kStartupAcceptMs;
    while (state == State::kListening && GetElapsedTimeMs() < until) {
        if (!Accept()) {
            SleepMs(10);
        }
    }
    return kListenOk;
}

bool SocketDebugger::Accept() {
    if (listenSocket == kInvalidSocket) {
        return false;
    }
    sockaddr_in peer{};
    const SocketHandle accepted = AcceptSocket(listenSocket, &peer);
    if (accepted == kInvalidSocket) {
        return false;
    }
    if (!IsLoopback(peer) || !MakeNonBlocking(accepted)) {
        LogWarning("Socket debugger: a peer that is not on this machine was refused");
        CloseSocket(accepted);
        return false;
    }
    CloseClient();
    ClearQueues();
    clientSocket = accepted;
    state = State::kConnected;
    return true;
}

void SocketDebugger::Disconnect() {
    CloseClient();
    state = listenSocket != kInvalidSocket ? State::kListening : State::kIdle;
}

void SocketDebugger::Update() {
    if (state == State::kListening) {
        Accept();
    }
}

void SocketDebugger::Receive() {
    uint8_t chunk[kChunk];
    while (state == State::kConnected && receiveQueue.Size() < kReceiveLimit) {
        const int received = RecvSocket(clientSocket, chunk, kChunk, 0);
        if (received > 0) {
            receiveQueue.Append(chunk, static_cast<size_t>(received));
            continue;
        }
        if (received < 0 && (SocketLastErrorWouldBlock() || errno == EINTR)) {
            return;
        }
        Disconnect();
    }
}

int32_t SocketDebugger::ReadMessage(const uint8_t*& data, size_t& length) {
    if (state == State::kConnected) {
        Receive();
    }
    if (state != State::kConnected) {
        data = nullptr;
        length = 0;
        return -1;
    }
    if (receiveQueue.Size() >= 2) {
        const uint8_t* queued = receiveQueue.Data();
        const size_t size = static_cast<size_t>(queued[0]) | (static_cast<size_t>(queued[1]) << 8);
        if (receiveQueue.Size() >= size + 2) {
            // Consuming leaves the bytes in place; only the next receive may move them.
            receiveQueue.Consume(size + 2);
            data = queued + 2;
            length = size;
            return 1;
        }
    }
    SendAll();
    data = nullptr;
    length = 0;
    return 0;
}

void SocketDebugger::SendAll() {
    // No call lasts longer than the stall limit: a peer that took nothing in its second half is
    // dropped, one that takes a trickle keeps the rest queued for the next call.
    const double deadline = GetElapsedTimeMs() + kSendStallLimitMs;
    double lastProgress = GetElapsedTimeMs();
    while (state == State::kConnected && sendQueue.Size() > 0) {
        const int count = static_cast<int>(sendQueue.Size() < kChunk ? sendQueue.Size() : kChunk);
        const int sent = SendSocket(clientSocket, sendQueue.Data(), count, 0);
        if (sent > 0) {
            sendQueue.Consume(static_cast<size_t>(sent));
            lastProgress = GetElapsedTimeMs();
            continue;
        }
        if (sent < 0 && (SocketLastErrorWouldBlock() || errno == EINTR)) {
            const double now = GetElapsedTimeMs();
            if (now >= deadline) {
                if (now - lastProgress >= kSendStallLimitMs / 2) {
                    LogWarning("Socket debugger: the peer takes nothing; disconnected");
                    Disconnect();
                }
                return;
            }
            SleepMs(kSendRetryMs);
            continue;
        }
        if (sent < 0 && (errno == ECONNRESET || errno == EPIPE)) {
            Disconnect();
            return;
        }
        LogError("send_all socket error %d", errno);
        Disconnect();
    }
}

void SocketDebugger::Close() {
    CloseClient();
    if (listenSocket != kInvalidSocket) {
        CloseSocket(listenSocket);
        listenSocket = kInvalidSocket;
    }
    ClearQueues();
    state = State::kIdle;
}

void SocketDebugger::CloseClient() {
    if (clientSocket != kInvalidSocket) {
        CloseSocket(clientSocket);
        clientSocket = kInvalidSocket;
    }
}

void SocketDebugger::ClearQueues() {
    sendQueue.Consume(sendQueue.Size());
    receiveQueue.Consume(receiveQueue.Size());
}

}  // namespace zubo::common
