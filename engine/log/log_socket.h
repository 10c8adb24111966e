#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/utils/critical_section.h"
#include "engine/utils/i_log_output.h"
#include "engine/utils/sockets.h"

struct sockaddr_in;

namespace zubo::common {

// Whether the peer address lies in 127.0.0.0/8.
bool IsLoopbackPeer(const sockaddr_in& peer);

// Serves the log to one viewer over TCP on the loopback interface. The viewer receives
// every line and may send console commands, one per "\n"-ended line. Peers from outside
// the loopback range are turned away: their commands would run in the game. A viewer that
// lets either buffer pass kBufferLimit (it stops reading, or sends without line ends) is
// dropped with a log line, so it can neither grow the client's memory nor stall a frame.
class LogSocket final : public ILogOutput {
public:
    enum State : int32_t { kClosed = 0, kListening = 1, kConnected = 2 };

    static constexpr int32_t kChunkSize = 1024;
    static constexpr size_t kBufferLimit = 4 * 1024 * 1024;

    static LogSocket& Instance();

    LogSocket();
    ~LogSocket() override;
    LogSocket(const LogSocket&) = delete;
    LogSocket& operator=(const LogSocket&) = delete;

    // Queued for the viewer; dropped while none is connected.
    void Write(int32_t channel, const char* prefix, const char* text) override;
    // "Port" and "DeviceSyncSpan" (milliseconds), both decimal.
    void SetOption(const char* name, const char* value) override;
    // Listens: 0, or -1 to -6 for the step that failed.
    int32_t Open() override;
    // 0, or -1 when nothing listened, -2 when closing the listener failed.
    int32_t Close() override;
    // One step at most every sync span: accept, or receive, run a command and send.
    void Update() override;
    const char* GetPath() override { return nullptr; }

    State GetState() const { return state.load(std::memory_order_acquire); }
    // The port actually listened on (a "Port" of 0 lets the system choose); 0 when closed.
    uint16_t ListeningPort() const;

private:
    void Step();
    // Each of these runs under lock.
    void AcceptViewer();
    // False when the viewer went away or was dropped.
    bool Receive();
    // The first complete command line, taken out of receiveBuffer; false when none is complete.
    bool TakeCommand(std::string* command);
    void Send();
    // reason, when not null, is logged by the next Update: Write runs under the log's own lock.
    void DropViewer(const char* reason);

    uint16_t port = 0;
    int32_t syncSpan = 1000;
    SocketHandle listenSocket = kInvalidSocket;
    SocketHandle clientSocket = kInvalidSocket;
    std::atomic<State> state{kClosed};
    // Guards both sockets, both buffers and the state against writers on other threads.
    mutable CriticalSection lock;
    std::string sendBuffer;
    size_t sendPosition = 0;
    // bytes of a command line still waiting for its "\n"
    std::string receiveBuffer;
    const char* dropReason = nullptr;
    bool synced = false;
    double lastSync = 0.0;
};

}  // namespace zubo::common
