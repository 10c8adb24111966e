/*
 * Keeps the crash path's two process-wide values, the address reserve and the callback, in
 * atomics, so that the crashing thread takes them without a lock. The reserve is swapped out
 * before it is unmapped, so two callers cannot unmap the same one.
 */
#include "engine/crashreport/crash_path_state.h"

#include <sys/mman.h>

#include <atomic>

namespace zubo::crashreport {
namespace {

std::atomic<void*> g_reserve{nullptr};
std::atomic<CrashCallback> g_crashCallback{nullptr};

}  // namespace

void* ReserveAddressSpace(size_t bytes) {
    void* address = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return address == MAP_FAILED ? nullptr : address;
}

void storeReservedMemory(void* address) {
    void* previous = g_reserve.exchange(address);
    // Storing the address already kept must not unmap it, hence the second test.
    if (previous != nullptr && previous != address) {
        munmap(previous, kReservedCrashMemoryBytes);
    }
}

void releaseReservedMemory() {
    if (void* reserve = g_reserve.exchange(nullptr)) {
        munmap(reserve, kReservedCrashMemoryBytes);
    }
}

void storeCrashCallBack(CrashCallback callback) { g_crashCallback.store(callback); }

CrashCallback storedCrashCallBack() { return g_crashCallback.load(); }

}  // namespace zubo::crashreport
