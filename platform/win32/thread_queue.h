#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/win32/win32_types.h"

namespace winapi::detail {

// One thread's message queue and the keyboard state its taken messages left.
struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MSG> posted;
    bool quitPosted = false;
    int32_t quitCode = 0;
    // Touched only by the owning thread.
    std::array<BYTE, 256> keys{};
    bool keysSeeded = false;
};

// Made on first use; it lives as long as its thread.
ThreadQueue& CurrentQueue();

// Appends, wakes the thread and, when it is the video thread, its event wait.
void PostToQueue(std::thread::id thread, const MSG& message);
// Drops every queued message of a window of the calling thread.
void DropQueuedMessages(HWND window);

}  // namespace winapi::detail
