#pragma once

// The script side of the live-stream module: the module `qllive` with its functions and the type
// `player`, the delivery of the players' events and their release. Main thread, interpreter lock held.

namespace zubo::qllive {

// Makes sure `dyntex` exists, then creates `qllive` with its functions and `player`; false with the
// script exception set when it cannot.
bool SetUpQLLiveScriptSide();

// Takes every queued event and calls the callback of the player it names, if both are still there;
// what a callback raises is printed and cleared.
void DeliverQLLiveEvents();

// Empties the file of players, dropping each one's provider object and callbacks: the cycles between
// players and their callbacks go before the interpreter does.
void ReleaseQLLivePlayers();

}  // namespace zubo::qllive
