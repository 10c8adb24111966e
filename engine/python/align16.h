#pragma once

#include <cstddef>

namespace zubo {

// Base of the engine classes whose objects may need 16-byte alignment: with the engine-wide
// aligned-heap flag on they come from the aligned heap. Both heaps release through free, so
// changing the flag while such objects live is harmless.
class Align16 {
public:
    static void* operator new(size_t size);
    static void* operator new[](size_t size);
    static void operator delete(void* memory);
    static void operator delete[](void* memory);
};

// The modules that use Align16 copy the utilities' setting in here when they initialise.
void SetAlignedHeap(bool aligned);
bool IsAlignedHeap();

}  // namespace zubo
