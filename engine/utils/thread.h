#pragma once

#include <pthread.h>

#include <cstdint>

namespace zubo::common {

// One system thread. Owners stop it by clearing a flag its entry checks, then Join.
class Thread {
public:
    using EntryFunction = uint32_t (*)(void*);

    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 takes the system default. False when a thread is already held.
    bool Start(EntryFunction entry, void* argument, uint32_t stackSize = 0);
    // Waits for the thread to end; false when no thread is held.
    bool Join();
    // Lets the thread run on, detached.
    void Close();
    // The system thread id of the held thread, 0 while none.
    uint32_t GetThreadId() const { return threadId; }

private:
    pthread_t handle{};
    bool started = false;
    uint32_t threadId = 0;
};

// The calling thread's system id (gettid).
uint32_t GetCurrentThreadId();

}  // namespace zubo::common
