#pragma once

namespace winapi::detail {

// On the video thread: turns every waiting SDL2 event into window messages, and ends the
// size-move of a window whose frame has rested.
void PumpSdlEvents();
// Waits up to the time for an SDL2 event (or a wake-up from another thread).
void WaitForSdlEvent(int timeoutMs);

}  // namespace winapi::detail
