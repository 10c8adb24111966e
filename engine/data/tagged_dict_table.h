#pragma once

#include <Python.h>

#include <cstdint>
#include <vector>

namespace zubo::data {

// One entry: key and value references whose two free low bits carry the slot's 4-bit tag.
struct TaggedSlot {
    uintptr_t key;
    uintptr_t value;
};

struct TaggedDictObject {
    PyObject_HEAD TaggedSlot* table;
    uint32_t count;
    // Grows on every change of the table, so a lookup that ran script code can tell its slots
    // went stale.
    uint32_t stamp;
};

// A key and value, each holding one reference, with the key's hash.
struct TaggedPair {
    PyObject* key;
    PyObject* value;
    uint32_t hash;
};

// Slot count for a dictionary of count entries: exact up to 15, 20% slack above.
uint32_t TaggedCapacity(uint32_t count);

inline PyObject* SlotKey(const TaggedSlot& slot) { return reinterpret_cast<PyObject*>(slot.key & ~uintptr_t{3}); }
inline PyObject* SlotValue(const TaggedSlot& slot) { return reinterpret_cast<PyObject*>(slot.value & ~uintptr_t{3}); }
inline uint32_t SlotTag(const TaggedSlot& slot) {
    return static_cast<uint32_t>((slot.value & 3) << 2 | (slot.key & 3));
}

// The interpreter's hash of the key, as an unsigned 32-bit value; false with the error set.
bool TaggedHash(PyObject* key, uint32_t& hash);

// Slot index of the key, -1 when absent, -2 with the error set. Script code run by the key
// comparisons may change the dictionary; the search then starts again on the new table.
int64_t FindTaggedSlot(TaggedDictObject* dict, PyObject* key, uint32_t hash);

// Every entry with a new reference to key and value, in slot order; nothing runs script code.
class TaggedSnapshot {
public:
    explicit TaggedSnapshot(const TaggedDictObject* dict);
    ~TaggedSnapshot();
    TaggedSnapshot(const TaggedSnapshot&) = delete;
    TaggedSnapshot& operator=(const TaggedSnapshot&) = delete;

    const std::vector<TaggedPair>& Pairs() const { return pairs_; }
    // Hands the references of every pair but the one at skip (-1: none) over to the caller
    // with their hashes computed; false with the error set when a key cannot be hashed.
    bool TakeHashed(int64_t skip, std::vector<TaggedPair>& out);

private:
    std::vector<TaggedPair> pairs_;
};

// Releases every reference in the pairs.
void ReleasePairs(std::vector<TaggedPair>& pairs);

// Lays the pairs out in a new table and installs it, taking over their references; the old
// table is released afterwards, so script code run by that release sees a whole dictionary.
// False with MemoryError set (pairs released) when the table cannot be allocated.
bool InstallTaggedTable(TaggedDictObject* dict, std::vector<TaggedPair>& pairs);

}  // namespace zubo::data
