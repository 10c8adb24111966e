#include "engine/data/tagged_dict_table.h"

namespace zubo::data {
namespace {

constexpr uint32_t kChainedLimit = 16;
constexpr uint32_t kTagMask = 0xF;

uintptr_t Word(PyObject* object, uint32_t bits) { return reinterpret_cast<uintptr_t>(object) | (bits & 3); }

void Store(TaggedSlot& slot, const TaggedPair& pair, uint32_t tag) {
    slot.key = Word(pair.key, tag);
    slot.value = Word(pair.value, tag >> 2);
}

void SetTag(TaggedSlot& slot, uint32_t tag) {
    slot.key = (slot.key & ~uintptr_t{3}) | (tag & 3);
    slot.value = (slot.value & ~uintptr_t{3}) | ((tag >> 2) & 3);
}

// Small tables: every slot used, colliding pairs chained through the tags (next index + 1).
void LayOutChained(TaggedSlot* table, const std::vector<TaggedPair>& pairs) {
    const uint32_t n = static_cast<uint32_t>(pairs.size());
    std::vector<uint32_t> waiting;
    std::vector<uint32_t> chainEnd(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t home = pairs[i].hash % n;
        if (table[home].key == 0) {
            Store(table[home], pairs[i], 0);
            chainEnd[home] = home;
        } else {
            waiting.push_back(i);
        }
    }
    uint32_t cursor = 0;
    for (uint32_t i : waiting) {
        while (table[cursor].key != 0) {
            ++cursor;
        }
        const uint32_t home = pairs[i].hash % n;
        SetTag(table[chainEnd[home]], cursor + 1);
        Store(table[cursor], pairs[i], 0);
        chainEnd[home] = cursor;
    }
}

void LayOutProbed(TaggedSlot* table, uint32_t capacity, const std::vector<TaggedPair>& pairs) {
    for (const TaggedPair& pair : pairs) {
        uint32_t slot = pair.hash % capacity;
        while (table[slot].key != 0) {
            slot = (slot + 1) % capacity;
        }
        Store(table[slot], pair, pair.hash & kTagMask);
    }
}

void ReleaseTable(TaggedSlot* table, uint32_t capacity) {
    for (uint32_t i = 0; i < capacity; ++i) {
        if (table[i].key != 0) {
            Py_DECREF(SlotKey(table[i]));
            Py_DECREF(SlotValue(table[i]));
        }
    }
    PyMem_Free(table);
}

// The key in the slot equals the wanted one: 1, 0, or -1 with the error set. -2 when the
// comparison changed the dictionary.
int SameKey(TaggedDictObject* dict, PyObject* stored, PyObject* key) {
    if (stored == key) {
        return 1;
    }
    const uint32_t stamp = dict->stamp;
    Py_INCREF(stored);
    const int equal = PyObject_RichCompareBool(stored, key, Py_EQ);
    Py_DECREF(stored);
    if (equal >= 0 && dict->stamp != stamp) {
        return -2;
    }
    return equal;
}

}  // namespace

uint32_t TaggedCapacity(uint32_t count) {
    if (count < kChainedLimit) {
        return count;
    }
    const uint32_t slack = static_cast<uint32_t>(count * 0.2);
    return count + (slack > 1 ? slack : 1);
}

bool TaggedHash(PyObject* key, uint32_t& hash) {
    const long full = PyObject_Hash(key);
    if (full == -1 && PyErr_Occurred() != nullptr) {
        return false;
    }
    hash = static_cast<uint32_t>(full);
    return true;
}

int64_t FindTaggedSlot(TaggedDictObject* dict, PyObject* key, uint32_t hash) {
    for (;;) {
        const uint32_t n = dict->count;
        if (n == 0) {
            return -1;
        }
        const uint32_t stamp = dict->stamp;
        int equal = 0;
        if (n < kChainedLimit) {
            uint32_t slot = hash % n;
            PyObject* first = SlotKey(dict->table[slot]);
            uint32_t firstHash = 0;
            Py_INCREF(first);
            const bool hashed = TaggedHash(first, firstHash);
            Py_DECREF(first);
            if (!hashed) {
                return -2;
            }
            if (dict->stamp != stamp) {
                continue;
            }
            if (firstHash % n != slot) {
                return -1;
            }
            for (uint32_t step = 0; step < n; ++step) {
                equal = SameKey(dict, SlotKey(dict->table[slot]), key);
                if (equal != 0) {
                    break;
                }
                const uint32_t next = SlotTag(dict->table[slot]);
                if (next == 0) {
                    return -1;
                }
                slot = next - 1;
            }
            if (equal == 1) {
                return slot;
            }
        } else {
            const uint32_t capacity = TaggedCapacity(n);
            uint32_t slot = hash % capacity;
            for (uint32_t step = 0; step < capacity && dict->table[slot].key != 0; ++step) {
                if (SlotTag(dict->table[slot]) == (hash & kTagMask)) {
                    equal = SameKey(dict, SlotKey(dict->table[slot]), key);
                    if (equal == 1) {
                        return slot;
                    }
                    if (equal != 0) {
                        break;
                    }
                }
                slot = (slot + 1) % capacity;
            }
        }
        if (equal == -1) {
            return -2;
        }
        if (equal != -2) {
            return -1;
        }
    }
}

TaggedSnapshot::TaggedSnapshot(const TaggedDictObject* dict) {
    const uint32_t capacity = TaggedCapacity(dict->count);
    pairs_.reserve(dict->count);
    for (uint32_t i = 0; i < capacity; ++i) {
        const TaggedSlot& slot = dict->table[i];
        if (slot.key != 0) {
            Py_INCREF(SlotKey(slot));
            Py_INCREF(SlotValue(slot));
            pairs_.push_back({SlotKey(slot), SlotValue(slot), 0});
        }
    }
}

TaggedSnapshot::~TaggedSnapshot() { ReleasePairs(pairs_); }

bool TaggedSnapshot::TakeHashed(int64_t skip, std::vector<TaggedPair>& out) {
    for (TaggedPair& pair : pairs_) {
        if (!TaggedHash(pair.key, pair.hash)) {
            return false;
        }
    }
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (static_cast<int64_t>(i) == skip) {
            Py_DECREF(pairs_[i].key);
            Py_DECREF(pairs_[i].value);
        } else {
            out.push_back(pairs_[i]);
        }
    }
    pairs_.clear();
    return true;
}

void ReleasePairs(std::vector<TaggedPair>& pairs) {
    std::vector<TaggedPair> released;
    released.swap(pairs);
    for (TaggedPair& pair : released) {
        Py_DECREF(pair.key);
        Py_DECREF(pair.value);
    }
}

bool InstallTaggedTable(TaggedDictObject* dict, std::vector<TaggedPair>& pairs) {
    const uint32_t count = static_cast<uint32_t>(pairs.size());
    const uint32_t capacity = TaggedCapacity(count);
    TaggedSlot* table = nullptr;
    if (capacity > 0) {
        table = static_cast<TaggedSlot*>(PyMem_Malloc(sizeof(TaggedSlot) * capacity));
        if (table == nullptr) {
            ReleasePairs(pairs);
            PyErr_NoMemory();
            return false;
        }
        for (uint32_t i = 0; i < capacity; ++i) {
            table[i] = {0, 0};
        }
        if (count < kChainedLimit) {
            LayOutChained(table, pairs);
        } else {
            LayOutProbed(table, capacity, pairs);
        }
    }
    pairs.clear();
    TaggedSlot* old = dict->table;
    const uint32_t oldCapacity = TaggedCapacity(dict->count);
    dict->table = table;
    dict->count = count;
    ++dict->stamp;
    if (old != nullptr) {
        ReleaseTable(old, oldCapacity);
    }
    return true;
}

}  // namespace zubo::data
