#include "engine/utils/thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <condition_variable>
#include <mutex>

#include "engine/utils/signal_stack.h"

namespace zubo::common {
namespace {

// Lives on the starting thread's stack until the new thread has published its id.
struct Launch {
    std::mutex mutex;
    std::condition_variable ready;
    uint32_t threadId = 0;
    bool published = false;
};

// Owned by the new thread.
struct StartRecord {
    Thread::EntryFunction entry;
    void* argument;
    Launch* launch;
};

void* Trampoline(void* raw) {
    auto* record = static_cast<StartRecord*>(raw);
    {
        std::lock_guard<std::mutex> lock(record->launch->mutex);
        record->launch->threadId = GetCurrentThreadId();
        record->launch->published = true;
        record->launch->ready.notify_one();
    }
    Thread::EntryFunction entry = record->entry;
    void* argument = record->argument;
    delete record;
    // A fault handler must still run after this thread's stack overflowed.
    EnsureAlternateSignalStack();
    uintptr_t exitCode = entry(argument);
    return reinterpret_cast<void*>(exitCode);
}

size_t UsableStackSize(uint32_t requested) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t size = requested < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : requested;
    return (size + page - 1) / page * page;
}

}  // namespace

Thread::~Thread() { Close(); }

bool Thread::Start(EntryFunction entry, void* argument, uint32_t stackSize) {
    if (started) {
        return false;
    }
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return false;
    }
    if (stackSize != 0 && pthread_attr_setstacksize(&attributes, UsableStackSize(stackSize)) != 0) {
        pthread_attr_destroy(&attributes);
        return false;
    }
    Launch launch;
    auto* record = new StartRecord{entry, argument, &launch};
    const int created = pthread_create(&handle, &attributes, Trampoline, record);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete record;
        return false;
    }
    std::unique_lock<std::mutex> lock(launch.mutex);
    launch.ready.wait(lock, [&launch] { return launch.published; });
    threadId = launch.threadId;
    started = true;
    return true;
}

bool Thread::Join() {
    if (!started || pthread_join(handle, nullptr) != 0) {
        return false;
    }
    started = false;
    threadId = 0;
    return true;
}

void Thread::Close() {
    if (!started) {
        return;
    }
    pthread_detach(handle);
    started = false;
    threadId = 0;
}

namespace {

// The kernel's id of this thread, asked once: the system call costs more than most of what
// asks for it (every log line does). A forked child's only thread asks again.
thread_local uint32_t t_threadId = 0;

void ForgetThreadId() { t_threadId = 0; }

}  // namespace

uint32_t GetCurrentThreadId() {
    if (t_threadId == 0) {
        static const int forgetsOnFork = pthread_atfork(nullptr, nullptr, &ForgetThreadId);
        static_cast<void>(forgetsOnFork);
        t_threadId = static_cast<uint32_t>(syscall(SYS_gettid));
    }
    return t_threadId;
}

}  // namespace zubo::common
