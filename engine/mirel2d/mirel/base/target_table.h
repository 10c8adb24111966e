#pragma once

#include <cstddef>
#include <unordered_map>

namespace mirel2d {

// The links a record of a TargetTable carries; a record type derives from it.
template <class Record>
struct TargetTableEntry {
    const void* target = nullptr;
    Record* previous = nullptr;
    Record* next = nullptr;
};

// Records keyed by a target's address, owned by the table and walked in the order their targets
// were first added. Removing a record keeps the others' order and leaves every other record, and
// so a walk that takes the next record after working on the current one, valid.
template <class Record>
class TargetTable {
public:
    TargetTable() = default;
    TargetTable(const TargetTable&) = delete;
    TargetTable& operator=(const TargetTable&) = delete;
    ~TargetTable() {
        while (head != nullptr) {
            remove(head);
        }
    }

    Record* find(const void* target) const {
        auto found = index.find(target);
        return found == index.end() ? nullptr : found->second;
    }
    // The target must not be in the table yet.
    Record* append(const void* target) {
        auto* record = new Record();
        record->target = target;
        record->previous = tail;
        (tail != nullptr ? tail->next : head) = record;
        tail = record;
        index.emplace(target, record);
        return record;
    }
    void remove(Record* record) {
        (record->previous != nullptr ? record->previous->next : head) = record->next;
        (record->next != nullptr ? record->next->previous : tail) = record->previous;
        index.erase(record->target);
        delete record;
    }
    Record* first() const { return head; }
    size_t size() const { return index.size(); }

private:
    std::unordered_map<const void*, Record*> index;
    Record* head = nullptr;
    Record* tail = nullptr;
};

}  // namespace mirel2d
