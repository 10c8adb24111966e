#include "engine/client/pluvex_memory.h"

#include <atomic>

namespace zubo::client {

namespace {

std::atomic<TmPluvex::PluvexMallocFunction> g_allocate{nullptr};
std::atomic<TmPluvex::PluvexFreeFunction> g_release{nullptr};

}  // namespace

void SetPluvexMemoryFunctions(TmPluvex::PluvexMallocFunction allocate, TmPluvex::PluvexFreeFunction release) {
    g_allocate.store(allocate);
    g_release.store(release);
}

void* PluvexAllocate(size_t bytes) {
    const TmPluvex::PluvexMallocFunction allocate = g_allocate.load();
    return allocate != nullptr ? allocate(bytes) : nullptr;
}

void PluvexRelease(void* block) {
    const TmPluvex::PluvexFreeFunction release = g_release.load();
    if (release != nullptr && block != nullptr) {
        release(block);
    }
}

}  // namespace zubo::client
