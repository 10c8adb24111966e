#include "engine/fx/define_map.h"

namespace zubo::fx {

bool DefineMap::Set(const std::string& name, uint32_t value, bool overwrite) {
    const auto [entry, added] = values.try_emplace(name, value);
    if (!added && !overwrite) {
        return false;
    }
    entry->second = value;
    return true;
}

const uint32_t* DefineMap::Find(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

}  // namespace zubo::fx
