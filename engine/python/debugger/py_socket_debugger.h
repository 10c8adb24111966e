#pragma once

#include "engine/python/debugger/socket_debugger.h"
#include "engine/python/i_script_debugger.h"

typedef struct _object PyObject;

namespace zubo::python {

// The socket debugger with its script side: the script module jdb starts on every connection,
// tracing stops on every disconnection, and the debug console's profiling requests start and stop
// the script profiler in the next update. One per process.
class PySocketDebugger final : public common::SocketDebugger, public IScriptDebugger {
public:
    static constexpr int32_t kJdbMissing = -6;

    static PySocketDebugger& Instance();

    // Imports jdb first: -6 (the error printed) when it cannot be had.
    int32_t Listen(uint16_t port) override;
    bool Accept() override;
    void Disconnect() override;
    void Update() override;

    Poll PollCommand(std::string& command) override;
    ByteQueue& GetSendQueue() override { return common::SocketDebugger::GetSendQueue(); }
    void RequestProfiling(bool start) override;

    // The interpreter is about to end: jdb is dropped and both sockets closed (idle again).
    void Release();

private:
    PyObject* jdb = nullptr;
    bool startRequest = false;
    bool stopRequest = false;
};

}  // namespace zubo::python
