/*
 * Keeps shader macros in an ordered map, where adding and merging both go through Set, so the
 * overwrite rule is decided in one place and ToMacros lists its pairs in name order.
 */
#include "engine/fx/define_map.h"

namespace zubo::fx {

DefineMap::DefineMap() : values{{"TRUE", 1}, {"FALSE", 0}} {}

bool DefineMap::Set(const std::string& name, uint32_t value, bool overwrite) {
    const auto [entry, added] = values.try_emplace(name, value);
    if (!added && !overwrite) {
        return false;
    }
    // After a fresh insert this repeats the value just stored; for an existing name it is the
    // replacement that overwrite allowed.
    entry->second = value;
    return true;
}

bool DefineMap::Get(const std::string& name, uint32_t* value) const {
    const uint32_t* found = Find(name);
    // An absent name leaves the caller's value untouched.
    if (found != nullptr) {
        *value = *found;
    }
    return found != nullptr;
}

void DefineMap::Merge(const DefineMap& other, bool overwrite) {
    for (const auto& [name, value] : other.values) {
        Set(name, value, overwrite);
    }
}

std::vector<std::pair<std::string, std::string>> DefineMap::ToMacros() const {
    std::vector<std::pair<std::string, std::string>> macros;
    macros.reserve(values.size());
    for (const auto& [name, value] : values) {
        // The cast makes the text signed: 0xFFFFFFFF becomes "-1", not "4294967295".
        macros.emplace_back(name, std::to_string(static_cast<int32_t>(value)));
    }
    return macros;
}

const uint32_t* DefineMap::Find(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

}  // namespace zubo::fx
