/*
 * Keeps effect parameters in insertion order and finds them by position, name hash or address.
 */
#include "engine/render/param_table.h"

#include "engine/utils/hashing.h"

namespace zubo::render {

void ParamTable::Add(ParamItem item) {
    // Overwrites any hash the caller filled in.
    item.nameHash = common::HashStdString(item.name);
    // Growth can move the items, so pointers obtained earlier must not be kept across an Add().
    items.push_back(std::move(item));
}

ParamItem* ParamTable::GetAt(uint32_t position) { return position < items.size() ? &items[position] : nullptr; }

ParamItem* ParamTable::FindByHash(uint32_t nameHash) {
    // With equal hashes the earliest item wins.
    for (ParamItem& item : items) {
        if (item.nameHash == nameHash) {
            return &item;
        }
    }
    return nullptr;
}

uint32_t ParamTable::PositionOf(const ParamItem* item) const {
    if (items.empty() || item < items.data() || item >= items.data() + items.size()) {
        return GetCount();
    }
    // The inverse of GetAt(): the third item's address gives 2.
    return static_cast<uint32_t>(item - items.data());
}

}  // namespace zubo::render
