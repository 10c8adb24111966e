#pragma once

#include <cstddef>

namespace mirel2d {

class Ref;

// Plain growable arrays of pointers: ccArray retains the objects it holds, ccCArray holds raw
// values. Indices and room are the caller's to check, except where a function grows the array.
struct ccArray {
    ptrdiff_t num;
    ptrdiff_t max;
    Ref** arr;
};

struct ccCArray {
    ptrdiff_t num;
    ptrdiff_t max;
    void** arr;
};

inline constexpr ptrdiff_t kInvalidIndex = -1;

// Capacity 0 gives 7.
ccArray* ccArrayNew(ptrdiff_t capacity);
// Releases every object, frees the array and nulls the reference.
void ccArrayFree(ccArray*& array);
void ccArrayDoubleCapacity(ccArray* array);
// Doubles (logging each step) until extra more objects fit.
void ccArrayEnsureExtraCapacity(ccArray* array, ptrdiff_t extra);
// Retains; the caller has made room.
void ccArrayAppendObject(ccArray* array, Ref* object);
void ccArrayAppendObjectWithResize(ccArray* array, Ref* object);
ptrdiff_t ccArrayGetIndexOfObject(const ccArray* array, const Ref* object);
bool ccArrayContainsObject(const ccArray* array, const Ref* object);
// From the last object down to the first.
void ccArrayRemoveAllObjects(ccArray* array);
void ccArrayRemoveObjectAtIndex(ccArray* array, ptrdiff_t index, bool releaseObject = true);

ccCArray* ccCArrayNew(ptrdiff_t capacity);
void ccCArrayFree(ccCArray* array);
// Doubles first when only one slot would stay free, so one always does.
void ccCArrayInsertValueAtIndex(ccCArray* array, void* value, ptrdiff_t index);
void ccCArrayRemoveValueAtIndex(ccCArray* array, ptrdiff_t index);

}  // namespace mirel2d
