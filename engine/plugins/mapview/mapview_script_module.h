#pragma once

// The script side of the map view: the module `mapview` with its type, the position and
// geographic-search callbacks and the delivery of the plug-in's events. Main thread.

namespace zubo::mapview {

// Creates `mapview` with its functions, constants and type, after the `dyntex` module; false with the
// script exception set when it cannot. Interpreter lock held.
bool SetUpMapViewScriptSide();

// Takes every queued event and hands it to its callback, if one is set; what a callback raises is
// printed and cleared, and the next event still goes.
void ProcessMapViewEvents();

// Drops both callbacks while the interpreter still runs.
void ReleaseMapViewCallbacks();

}  // namespace zubo::mapview
