#pragma once

namespace zubo {
class IModule;
}

namespace zubo::common {

class ILog;
class SharedString;

// The log module's "GetIntf" entry: the one module object.
IModule* GetLogModule();

// The start-up log cache (kind 1), which receives lines until the log module takes over.
ILog* GetStartupLogCache();

// The game object's console-command entry, which the log window and the log socket
// hand typed commands to; null (the default) drops them.
using ConsoleCommandHandler = void (*)(const SharedString& command);
void SetConsoleCommandHandler(ConsoleCommandHandler handler);

}  // namespace zubo::common
