#pragma once

#include <cstddef>
#include <cstdint>

typedef struct _object PyObject;

namespace zubo::data::bindict {

// The 32-bit hash of a byte string in the root tables.
uint32_t StringKeyHash(const uint8_t* bytes, size_t size);
// The hash of a number whose 64-bit image is v (integers, and floats and longs through theirs).
uint32_t NumberKeyHash(int64_t v);

enum class KeyHashResult { kHashed, kUnhashable, kError };

// The table hash of a script value: kUnhashable (no error set) for types without one, kError
// with the error set (a value nested past the recursion limit, a failed conversion).
KeyHashResult KeyHash(PyObject* key, uint32_t& hash);

}  // namespace zubo::data::bindict
