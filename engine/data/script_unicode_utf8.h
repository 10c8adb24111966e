#pragma once

#include <string>

typedef struct _object PyObject;

namespace zubo::data {

// The UTF-8 bytes of a unicode value into out, whose storage is reused; false with the script's
// MemoryError when the copy cannot be had.
bool UnicodeToUtf8(PyObject* value, std::string& out);

}  // namespace zubo::data
