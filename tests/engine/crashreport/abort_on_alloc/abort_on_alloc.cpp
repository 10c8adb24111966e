// Loaded with LD_PRELOAD into a test's crashing child: every allocation goes on to the allocator
// behind (the C library's or a sanitizer's) until zubo_abort_on_allocation is called; from then on
// any call of the allocator writes a line and kills the process, so a crash path that allocates
// leaves its files unwritten. After zubo_fault_in_allocator the calling thread's next call of the
// allocator takes this allocator's lock and faults while it holds it, as a crash inside a damaged heap
// does: every later call, the crash path's on the faulting thread included, waits for the lock for
// good.
#include <dlfcn.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace {

std::atomic<bool> g_armed{false};

// dlsym may allocate while the allocator behind is being found: such calls get bytes from here.
alignas(16) char g_bootstrap[65536];
size_t g_bootstrapUsed = 0;
// Resolving happens while the process starts, on one thread; no thread-local storage, which may itself allocate.
bool g_resolving = false;

void* Bootstrap(size_t size) {
    const size_t rounded = (size + 15) & ~size_t{15};
    if (g_bootstrapUsed + rounded > sizeof(g_bootstrap)) {
        return nullptr;
    }
    void* block = g_bootstrap + g_bootstrapUsed;
    g_bootstrapUsed += rounded;
    return block;
}

bool IsBootstrap(void* block) { return block >= g_bootstrap && block < g_bootstrap + sizeof(g_bootstrap); }

// The thread whose next call faults, 0 for none.
std::atomic<long> g_faultingThread{0};
std::atomic<bool> g_lockHeld{false};

void RefuseWhenArmed() {
    if (g_armed.load()) {
        static const char kLine[] = "abort_on_alloc: the crash path called the allocator\n";
        syscall(SYS_write, 2, kLine, sizeof(kLine) - 1);
        syscall(SYS_kill, getpid(), SIGKILL);
    }
    if (g_lockHeld.load()) {
        // The holder faulted: the lock is never given back.
        const timespec pause{0, 1000000};
        for (;;) {
            syscall(SYS_nanosleep, &pause, nullptr);
        }
    }
    long faulting = syscall(SYS_gettid);
    if (g_faultingThread.load() == faulting && g_faultingThread.compare_exchange_strong(faulting, 0)) {
        g_lockHeld.store(true);
        // Through a pointer the compiler cannot see, so that every build faults with SIGSEGV.
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    }
}

using Malloc = void* (*)(size_t);
using Calloc = void* (*)(size_t, size_t);
using Realloc = void* (*)(void*, size_t);
using Free = void (*)(void*);
using Memalign = void* (*)(size_t, size_t);
using PosixMemalign = int (*)(void**, size_t, size_t);
using New = void* (*)(size_t);
using NewAligned = void* (*)(size_t, std::align_val_t);

Malloc g_malloc = nullptr;
Calloc g_calloc = nullptr;
Realloc g_realloc = nullptr;
Free g_free = nullptr;
Memalign g_memalign = nullptr;
Memalign g_alignedAlloc = nullptr;
PosixMemalign g_posixMemalign = nullptr;
New g_new = nullptr;
New g_newArray = nullptr;
NewAligned g_newAligned = nullptr;
NewAligned g_newArrayAligned = nullptr;

// Finds every function behind at once; calls made meanwhile (dlsym's own) take the arena's bytes.
void Resolve() {
    if (g_resolving || g_free != nullptr) {
        return;
    }
    g_resolving = true;
    g_malloc = reinterpret_cast<Malloc>(dlsym(RTLD_NEXT, "malloc"));
    g_calloc = reinterpret_cast<Calloc>(dlsym(RTLD_NEXT, "calloc"));
    g_realloc = reinterpret_cast<Realloc>(dlsym(RTLD_NEXT, "realloc"));
    g_memalign = reinterpret_cast<Memalign>(dlsym(RTLD_NEXT, "memalign"));
    g_alignedAlloc = reinterpret_cast<Memalign>(dlsym(RTLD_NEXT, "aligned_alloc"));
    g_posixMemalign = reinterpret_cast<PosixMemalign>(dlsym(RTLD_NEXT, "posix_memalign"));
    g_new = reinterpret_cast<New>(dlsym(RTLD_NEXT, "_Znwm"));
    g_newArray = reinterpret_cast<New>(dlsym(RTLD_NEXT, "_Znam"));
    g_newAligned = reinterpret_cast<NewAligned>(dlsym(RTLD_NEXT, "_ZnwmSt11align_val_t"));
    g_newArrayAligned = reinterpret_cast<NewAligned>(dlsym(RTLD_NEXT, "_ZnamSt11align_val_t"));
    g_free = reinterpret_cast<Free>(dlsym(RTLD_NEXT, "free"));
    g_resolving = false;
}

}  // namespace

extern "C" {

void zubo_abort_on_allocation() { g_armed.store(true); }

void zubo_fault_in_allocator() { g_faultingThread.store(syscall(SYS_gettid)); }

void* malloc(size_t size) {
    RefuseWhenArmed();
    Resolve();
    if (g_resolving) {
        return Bootstrap(size);
    }
    return g_malloc(size);
}

void* calloc(size_t count, size_t size) {
    RefuseWhenArmed();
    Resolve();
    if (g_resolving) {
        return Bootstrap(count * size);  // the arena is zeroed and never reused
    }
    return g_calloc(count, size);
}

void* realloc(void* block, size_t size) {
    RefuseWhenArmed();
    Resolve();
    return g_realloc(block, size);
}

void free(void* block) {
    RefuseWhenArmed();
    Resolve();
    if (block == nullptr || IsBootstrap(block) || g_resolving) {
        return;
    }
    g_free(block);
}

void* memalign(size_t alignment, size_t size) {
    RefuseWhenArmed();
    Resolve();
    return g_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    RefuseWhenArmed();
    Resolve();
    return g_alignedAlloc(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) {
    RefuseWhenArmed();
    Resolve();
    return g_posixMemalign(block, alignment, size);
}

}  // extern "C"

void* operator new(size_t size) {
    RefuseWhenArmed();
    Resolve();
    return g_new(size);
}

void* operator new[](size_t size) {
    RefuseWhenArmed();
    Resolve();
    return g_newArray(size);
}

void* operator new(size_t size, std::align_val_t alignment) {
    RefuseWhenArmed();
    Resolve();
    return g_newAligned(size, alignment);
}

void* operator new[](size_t size, std::align_val_t alignment) {
    RefuseWhenArmed();
    Resolve();
    return g_newArrayAligned(size, alignment);
}
