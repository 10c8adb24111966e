#pragma once

#include <cstdint>

namespace zubo::common {
class ILog;
}

// Where the toolkit's lines enter the engine log: on the UI's channel, one log line for each line of
// a message. The toolkit's life-cycle traces (level 20: every plain toolkit log call, the destructor
// and "deallocing" lines) come at the rate of objects and frames, so they reach the engine log only
// at its verbose level unless the "mirelui" log level, set below 0, asks for them; every other line
// goes at the engine's level 20.
namespace zubo::mirelui {

// The toolkit's level of its life-cycle traces.
inline constexpr int32_t kToolkitTraceLevel = 20;
// The engine log's level of the UI's lines.
inline constexpr int32_t kUILogLevel = 20;

// Installs the toolkit's line sink that writes into the engine log installed when a line comes.
void InstallToolkitLog();
void RemoveToolkitLog();
// From the "mirelui" log level: below 0 the traces are written like every other line.
void ShowToolkitTraces(bool show);
bool ToolkitTracesShown();

// One toolkit message of the level into the log, a log line for each of its non-empty lines.
void WriteToolkitMessage(common::ILog& log, int32_t level, const char* text);

}  // namespace zubo::mirelui
