#include "engine/python/debugger/debugger_host.h"

#include "engine/python/debugger/py_socket_debugger.h"
#include "engine/python/host_extensions.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr int32_t kListenReportLevel = 30;

utils::ZuboConfigItem<int> g_debugPort("python", "DebugPort", 0,
                                       "port of the socket debugger on the loopback address; 0 leaves it off");

void StartDebugger() {
    // The debug console's profiling requests are served with or without a debugger port.
    SetScriptDebugger(&PySocketDebugger::Instance());
    const int port = g_debugPort.value;
    if (port <= 0) {
        return;
    }
    if (port > 0xFFFF) {
        common::LogError("python/DebugPort %d is not a port; the socket debugger stays off", port);
        return;
    }
    const int32_t result = PySocketDebugger::Instance().Listen(static_cast<uint16_t>(port));
    if (result != 0) {
        common::LogError("The socket debugger cannot listen on port %d (%d)", port, result);
        return;
    }
    common::LogMessage(kListenReportLevel, "Socket debugger listening on port %d", port);
}

void UpdateDebugger() { PySocketDebugger::Instance().Update(); }

void ReleaseDebugger() { PySocketDebugger::Instance().Release(); }

[[maybe_unused]] const bool g_handedToHost = [] {
    HostExtensions& extensions = GetHostExtensions();
    extensions.startDebugger = StartDebugger;
    extensions.updateDebugger = UpdateDebugger;
    extensions.releaseDebugger = ReleaseDebugger;
    return true;
}();

}  // namespace

utils::ZuboConfigItem<int>& DebugPortOption() { return g_debugPort; }

}  // namespace zubo::python
