/*
 * Keeps two kinds of pointer array in C-allocated memory, with creation and doubling shared
 * through templates. In both, num counts the slots in use and max those allocated. The object
 * array retains on append and normally releases on removal, while the raw one only moves pointers.
 * Plain append does not check for room, so space has to be ensured before it.
 */
#include "engine/mirel2d/mirel/base/c_array.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {
namespace {

constexpr ptrdiff_t kDefaultCapacity = 7;
constexpr int32_t kResizeLogLevel = 20;

// Losing the slots would lose every object held: out of memory ends the process.
template <class Slot>
Slot* GrowSlots(Slot* slots, ptrdiff_t count) {
    auto* grown = static_cast<Slot*>(std::realloc(slots, static_cast<size_t>(count) * sizeof(Slot)));
    if (grown == nullptr) {
        logWithLevel(0, "mirel2d: ccCArray: out of memory growing to [%td] slots", count);
        std::abort();
    }
    return grown;
}

template <class Array>
void DoubleCapacity(Array* array) {
    array->max *= 2;
    array->arr = GrowSlots(array->arr, array->max);
}

// ccArray's slots start zero-filled, ccCArray's uninitialised.
template <class Array>
Array* NewArray(ptrdiff_t capacity, bool zeroFilled) {
    // Growth is by doubling, which could never lift a capacity of zero.
    if (capacity == 0) {
        capacity = kDefaultCapacity;
    }
    auto* array = static_cast<Array*>(std::malloc(sizeof(Array)));
    if (array == nullptr) {
        return nullptr;
    }
    using Slot = std::remove_pointer_t<decltype(array->arr)>;
    const size_t count = static_cast<size_t>(capacity);
    array->num = 0;
    array->max = capacity;
    array->arr = static_cast<Slot*>(zeroFilled ? std::calloc(count, sizeof(Slot)) : std::malloc(count * sizeof(Slot)));
    if (array->arr == nullptr) {
        // The header is given back too, so a failed creation leaves nothing allocated.
        std::free(array);
        return nullptr;
    }
    return array;
}

}  // namespace

ccArray* ccArrayNew(ptrdiff_t capacity) { return NewArray<ccArray>(capacity, true); }

void ccArrayFree(ccArray*& array) {
    if (array == nullptr) {
        return;
    }
    // The objects must be released while the slots that point to them still exist.
    ccArrayRemoveAllObjects(array);
    std::free(array->arr);
    std::free(array);
    array = nullptr;
}

void ccArrayDoubleCapacity(ccArray* array) { DoubleCapacity(array); }

void ccArrayEnsureExtraCapacity(ccArray* array, ptrdiff_t extra) {
    // With num 7, max 7 and extra 10, max goes to 14 and then 28, the first to hold 17.
    while (array->max < array->num + extra) {
        logWithLevel(kResizeLogLevel, "mirel2d: ccCArray: resizing ccArray capacity from [%d] to [%d].",
                     static_cast<int>(array->max), static_cast<int>(array->max * 2));
        ccArrayDoubleCapacity(array);
    }
}

void ccArrayAppendObject(ccArray* array, Ref* object) {
    object->retain();
    array->arr[array->num] = object;
    array->num++;
}

void ccArrayAppendObjectWithResize(ccArray* array, Ref* object) {
    ccArrayEnsureExtraCapacity(array, 1);
    ccArrayAppendObject(array, object);
}

ptrdiff_t ccArrayGetIndexOfObject(const ccArray* array, const Ref* object) {
    // Compares addresses, not contents, and answers the first match when an object was added
    // twice.
    for (ptrdiff_t i = 0; i < array->num; ++i) {
        if (array->arr[i] == object) {
            return i;
        }
    }
    return kInvalidIndex;
}

bool ccArrayContainsObject(const ccArray* array, const Ref* object) {
    return ccArrayGetIndexOfObject(array, object) != kInvalidIndex;
}

void ccArrayRemoveAllObjects(ccArray* array) {
    while (array->num > 0) {
        // The count drops before the release, so a destructor that looks at the array no longer
        // finds the object in it.
        array->num--;
        array->arr[array->num]->release();
    }
}

void ccArrayRemoveObjectAtIndex(ccArray* array, ptrdiff_t index, bool releaseObject) {
    Ref* object = array->arr[index];
    // With releaseObject false the array's reference is not dropped and becomes the caller's to
    // release.
    if (releaseObject && object != nullptr) {
        object->release();
    }
    array->num--;
    // The count is already lowered: removing index 1 of 5 leaves num 4 and moves 3 slots down.
    // Removing the last moves none.
    const ptrdiff_t after = array->num - index;
    if (after > 0) {
        std::memmove(&array->arr[index], &array->arr[index + 1], static_cast<size_t>(after) * sizeof(Ref*));
    }
}

ccCArray* ccCArrayNew(ptrdiff_t capacity) { return NewArray<ccCArray>(capacity, false); }

void ccCArrayFree(ccCArray* array) {
    if (array == nullptr) {
        return;
    }
    // Only the array's own memory is freed; whatever the values point to stays the caller's.
    array->num = 0;
    std::free(array->arr);
    std::free(array);
}

void ccCArrayInsertValueAtIndex(ccCArray* array, void* value, ptrdiff_t index) {
    // With max 7, the insert that finds num 6 doubles to 14 first. The equality test is enough
    // because num grows by one at a time.
    if (array->num + 1 == array->max) {
        DoubleCapacity(array);
    }
    // An index equal to num appends without a move; index 1 with num 3 shifts two values up. The
    // ranges overlap, hence memmove.
    const ptrdiff_t after = array->num - index;
    if (after > 0) {
        std::memmove(&array->arr[index + 1], &array->arr[index], static_cast<size_t>(after) * sizeof(void*));
    }
    array->arr[index] = value;
    array->num++;
}

void ccCArrayRemoveValueAtIndex(ccCArray* array, ptrdiff_t index) {
    array->num--;
    // Copies upwards, so each value is read before its slot is overwritten, and the order is kept.
    for (ptrdiff_t i = index; i < array->num; ++i) {
        array->arr[i] = array->arr[i + 1];
    }
}

}  // namespace mirel2d
