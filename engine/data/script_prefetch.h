#pragma once

#include <Python.h>

#include <algorithm>

namespace zubo::data {

// Writing a value takes long enough that the next one's header is not fetched ahead: a small
// container's items are asked for at once, so that they arrive while the first ones are written.
constexpr Py_ssize_t kPrefetchedItems = 64;

inline void PrefetchItems(PyObject* const* items, Py_ssize_t count) {
    for (Py_ssize_t i = 0; i < std::min(count, kPrefetchedItems); ++i) {
        __builtin_prefetch(items[i]);
    }
}

inline void PrefetchDictValues(PyObject* dict) {
    const auto* table = reinterpret_cast<PyDictObject*>(dict);
    if (table->ma_mask >= kPrefetchedItems) {
        return;
    }
    for (Py_ssize_t i = 0; i <= table->ma_mask; ++i) {
        if (table->ma_table[i].me_value != nullptr) {
            __builtin_prefetch(table->ma_table[i].me_value);
        }
    }
}

}  // namespace zubo::data
