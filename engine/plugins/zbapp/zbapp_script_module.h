#pragma once

// The script side of the orientation module: the module `zbapp`, the orientation callback and the
// delivery of the plug-in's events. Main thread.

namespace zubo::app {

// Creates `zbapp` with its functions and constants; false with the script exception set when it cannot.
// Interpreter lock held.
bool SetUpZBAppScriptSide();

// Takes every queued event and hands an orientation change to the callback, if one is set; what the
// callback raises is printed and cleared, and the next event still goes.
void ProcessAppEvents();

// Drops the callback while the interpreter still runs.
void ReleaseOrientCallback();

}  // namespace zubo::app
