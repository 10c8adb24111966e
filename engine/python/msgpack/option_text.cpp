/*
 * Duplicates a C string together with its terminator, hence strlen plus one bytes: "utf-8" takes
 * 6, and an empty text still gets 1.
 */
#include "engine/python/msgpack/option_text.h"

#include <Python.h>

#include <cstring>

namespace zubo::msgpack {

char* CopyOptionText(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(PyMem_Malloc(size));
    if (copy == nullptr) {
        PyErr_NoMemory();
        return nullptr;
    }
    std::memcpy(copy, text, size);
    return copy;
}

}  // namespace zubo::msgpack
