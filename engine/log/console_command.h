#pragma once

namespace zubo::common {

class SharedString;

// The game object's console-command entry, which the log window and the log socket
// hand typed commands to; null (the default) drops them.
using ConsoleCommandHandler = void (*)(const SharedString& command);
void SetConsoleCommandHandler(ConsoleCommandHandler handler);

// Passes a command typed into the log window or sent by a log viewer to the installed
// console-command entry.
void RunConsoleCommand(const SharedString& command);

}  // namespace zubo::common
