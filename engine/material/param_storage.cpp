/*
 * Keeps a value's bytes inline or in one outside block, chosen by size alone. TakeBytes and
 * GiveBytes both route by that size, so a block must go back with the size it was taken with,
 * which is why ParamStorage remembers it. The data pointer follows whichever place is in use.
 */
#include "engine/material/param_storage.h"

#include <cstring>
#include <new>

#include "engine/material/param_storage_pool.h"

namespace zubo::render {
namespace {

template <uint32_t Size>
struct SizedSlots {
    using Slot = std::array<uint8_t, Size>;
    using Pool = ParamStoragePool<Size>;

    // Value-initialised slots arrive zeroed.
    static uint8_t* Take() {
        Slot* slot = Pool::Instance().New();
        return slot != nullptr ? slot->data() : nullptr;
    }
    // The bytes are the start of the array itself, so the pointer from Take can be cast back to
    // its slot.
    static void Give(uint8_t* bytes) { Pool::Instance().Delete(reinterpret_cast<Slot*>(bytes)); }
};

// Runs fn with the slots of that exact size; false for a size without a pool.
template <typename Fn>
bool WithSlots(uint32_t size, Fn&& fn) {
    // Sizes must match exactly: 144 bytes go to the heap, not into a 256-byte slot. The comma
    // makes each case yield true whatever fn does.
    switch (size) {
        case 32:
            return fn(SizedSlots<32>{}), true;
        case 48:
            return fn(SizedSlots<48>{}), true;
        case 64:
            return fn(SizedSlots<64>{}), true;
        case 80:
            return fn(SizedSlots<80>{}), true;
        case 96:
            return fn(SizedSlots<96>{}), true;
        case 112:
            return fn(SizedSlots<112>{}), true;
        case 128:
            return fn(SizedSlots<128>{}), true;
        case 256:
            return fn(SizedSlots<256>{}), true;
        case 512:
            return fn(SizedSlots<512>{}), true;
        case 1024:
            return fn(SizedSlots<1024>{}), true;
        default:
            return false;
    }
}

uint8_t* TakeBytes(uint32_t size) {
    uint8_t* bytes = nullptr;
    // A pool that returns null still counts as handled, so the null reaches Resize without a try
    // on the heap.
    if (!WithSlots(size, [&bytes](auto slots) { bytes = slots.Take(); })) {
        // The empty parentheses zero the block, as the pools do with their slots.
        bytes = new (std::nothrow) uint8_t[size]();
    }
    return bytes;
}

void GiveBytes(uint8_t* bytes, uint32_t size) {
    if (!WithSlots(size, [bytes](auto slots) { slots.Give(bytes); })) {
        delete[] bytes;
    }
}

}  // namespace

ParamStorage::~ParamStorage() { Free(); }

ParamStorage::ParamStorage(ParamStorage&& other) noexcept : size(other.size), outOfLine(other.outOfLine) {
    std::memcpy(inlineBytes, other.inlineBytes, kInlineBytes);
    // The other's data pointer cannot simply be copied, since it may point into the other's inline
    // bytes.
    data = outOfLine != nullptr ? outOfLine : inlineBytes;
    other.size = 0;
    other.outOfLine = nullptr;
    other.data = other.inlineBytes;
}

bool ParamStorage::Resize(uint32_t newSize) {
    if (newSize == size) {
        return true;
    }
    // The old bytes go first, so a failed take leaves an empty inline storage, not the former
    // value.
    Free();
    if (newSize <= kInlineBytes) {
        // Clears the whole inline buffer, which may still hold bytes of an earlier value.
        std::memset(inlineBytes, 0, kInlineBytes);
        size = newSize;
        return true;
    }
    outOfLine = TakeBytes(newSize);
    if (outOfLine == nullptr) {
        return false;
    }
    data = outOfLine;
    size = newSize;
    return true;
}

void ParamStorage::Free() {
    if (outOfLine != nullptr) {
        // Needs the old size to find the right pool, so size is reset only afterwards.
        GiveBytes(outOfLine, size);
        outOfLine = nullptr;
    }
    data = inlineBytes;
    size = 0;
}

}  // namespace zubo::render
