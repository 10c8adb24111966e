#pragma once

namespace zubo::client {

// Draws the log's run-time debug window (common::LogWindow) with GTK: shown while the window is an
// output of the engine log, fed by the window's transfers on the GTK thread, its command line, history,
// font size and close box handled there. Installed once; the GTK thread starts only when it first shows.
void InstallLogWindowView();

}  // namespace zubo::client
