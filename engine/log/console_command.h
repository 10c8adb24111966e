#pragma once

#include "engine/log/log_module.h"

namespace zubo::common {

// Passes a command typed into the log window or sent by a log viewer to the installed
// console-command entry.
void RunConsoleCommand(const SharedString& command);

}  // namespace zubo::common
