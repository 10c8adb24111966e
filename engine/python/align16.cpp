#include "engine/python/align16.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace zubo {
namespace {

constexpr size_t kAlignment = 16;

std::atomic<bool> g_alignedHeap{false};

void* Allocate(size_t size) {
    if (size == 0) {
        size = 1;
    }
    void* memory = nullptr;
    if (g_alignedHeap.load(std::memory_order_relaxed)) {
        // aligned_alloc wants a multiple of the alignment.
        const size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
        if (rounded >= size) {
            memory = std::aligned_alloc(kAlignment, rounded);
        }
    } else {
        memory = std::malloc(size);
    }
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

void* Align16::operator new(size_t size) { return Allocate(size); }

void* Align16::operator new[](size_t size) { return Allocate(size); }

void Align16::operator delete(void* memory) { std::free(memory); }

void Align16::operator delete[](void* memory) { std::free(memory); }

void SetAlignedHeap(bool aligned) { g_alignedHeap.store(aligned, std::memory_order_relaxed); }

bool IsAlignedHeap() { return g_alignedHeap.load(std::memory_order_relaxed); }

}  // namespace zubo
