#pragma once

#include <string>

namespace zubo::python {

class ByteQueue;

// The socket debugger as the debug console module reaches it. The debugger installs itself
// with SetScriptDebugger; while none is installed the debugger counts as not connected.
class IScriptDebugger {
public:
    enum class Poll { kCommand, kNoCommand, kNotConnected };

    virtual ~IScriptDebugger() = default;
    // One whole received command, without waiting.
    virtual Poll PollCommand(std::string& command) = 0;
    // Messages for the debugger, sent by its own update.
    virtual ByteQueue& GetSendQueue() = 0;
    // Sets the start-profiling request (true) or the stop-profiling request (false); the
    // debugger acts on it in its next update.
    virtual void RequestProfiling(bool start) = 0;
};

void SetScriptDebugger(IScriptDebugger* debugger);
IScriptDebugger* GetScriptDebugger();

}  // namespace zubo::python
