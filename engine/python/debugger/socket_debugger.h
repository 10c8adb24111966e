#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/python/byte_queue.h"
#include "engine/utils/sockets.h"

namespace zubo::common {

// One TCP connection to an outside debugger, framed as a 16-bit little-endian length and that many
// bytes in both directions. Non-blocking throughout; only peers on the loopback address are
// accepted, since what they send is run as script commands. Main thread only.
class SocketDebugger {
public:
    enum class State : int32_t { kIdle = 0, kListening = 1, kConnected = 2 };
    enum ListenResult : int32_t {
        kListenOk = 0,
        kStartupFailed = -1,
        kSocketFailed = -2,
        kBindFailed = -3,
        kListenFailed = -4,
        kNonBlockingFailed = -5,
    };
    // How long Listen waits for a debugger that is already there.
    static constexpr double kStartupAcceptMs = 2000.0;
    static constexpr uint32_t kSendRetryMs = 16;
    // No call of SendAll lasts longer than this: a peer that took nothing in its second half is
    // dropped rather than stalling the frame; what a slow peer has not taken waits for the next call.
    static constexpr double kSendStallLimitMs = 2000.0;
    // Output waiting for a peer that reads too slowly is bounded; the oldest goes first.
    static constexpr size_t kSendQueueLimit = size_t{16} << 20;

    SocketDebugger() = default;
    virtual ~SocketDebugger();
    SocketDebugger(const SocketDebugger&) = delete;
    SocketDebugger& operator=(const SocketDebugger&) = delete;

    // 0 on success and when not idle; a ListenResult below 0 otherwise (then still idle).
    virtual int32_t Listen(uint16_t port);
    virtual bool Accept();
    // Back to listening; the client socket is closed.
    virtual void Disconnect();
    virtual void Update();

    // 1 a whole message (valid until the next call), 0 none yet, -1 not connected.
    int32_t ReadMessage(const uint8_t*& data, size_t& length);
    void SendAll();

    python::ByteQueue& GetSendQueue() { return sendQueue; }
    State GetState() const { return state; }
    uint16_t GetPort() const { return port; }

protected:
    // Closes both sockets and forgets the queues: idle again.
    void Close();

private:
    void Receive();
    void CloseClient();
    void ClearQueues();

    uint16_t port = 0;
    SocketHandle listenSocket = kInvalidSocket;
    SocketHandle clientSocket = kInvalidSocket;
    python::ByteQueue sendQueue{kSendQueueLimit};
    python::ByteQueue receiveQueue;
    State state = State::kIdle;
};

}  // namespace zubo::common
