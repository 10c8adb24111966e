#pragma once

#include <cstdint>

// The SDL2 video system under this layer's windows: started by the first thread that needs
// it, which from then on is the only thread that may own windows.
namespace winapi::detail {

// Starts the video system on first use; false without a display.
bool StartVideo();
// StartVideo, and false off the video thread.
bool EnsureVideo();
// Whether the calling thread started the video system.
bool IsVideoThread();
// Posted from other threads so that a video thread waiting for events looks at its queue.
void WakeVideoThread();

}  // namespace winapi::detail
