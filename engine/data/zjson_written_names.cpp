/*
 * Fills and releases a linearly probed table from key object to written name; Keep takes a
 * reference on each key it stores and the destructor gives it back. Keeping at most half the slots
 * leaves an empty one to end every probe, here and in Find.
 */
#include "engine/data/zjson_written_names.h"

#include <Python.h>

#include <new>

namespace zubo::data {

WrittenNames::~WrittenNames() {
    for (const Slot& slot : slots) {
        Py_XDECREF(slot.key);
    }
}

void WrittenNames::Keep(PyObject* key, const char* text, size_t length) {
    if (kept == kMostKept || length > kLongestKept || (!PyString_CheckExact(key) && !PyUnicode_CheckExact(key))) {
        return;
    }
    size_t at = SlotOf(key);
    while (slots[at].key != nullptr) {
        if (slots[at].key == key) {
            return;
        }
        at = (at + 1) % kSlots;
    }
    std::string& copy = texts[kept];
    try {
        // The padding is read by the 16-byte copies: zero bytes, not reserved room.
        copy.assign(length + kPadding, '\0');
        copy.replace(0, length, text, length);
        copy.resize(length);
    } catch (const std::bad_alloc&) {
        return;
    }
    // Reached only once the copy has succeeded, so a failed allocation adds no entry.
    Py_INCREF(key);
    slots[at].key = key;
    slots[at].text = copy;
    ++kept;
}

}  // namespace zubo::data
