#include "engine/world/anim/audio_replacement.h"

#include <algorithm>

#include "engine/utils/hashing.h"

namespace zubo::world {

AudioReplacement& AudioReplacement::Instance() {
    static AudioReplacement instance;
    return instance;
}

void AudioReplacement::Set(int32_t index, const std::vector<uint32_t>& hashes, const std::vector<std::string>& names) {
    std::map<uint32_t, std::string> table;
    for (size_t i = 0; i < hashes.size() && i < names.size(); ++i)
        table[hashes[i]] = names[i];
    std::lock_guard guard(lock);
    tables[index] = std::move(table);
}

std::string AudioReplacement::Replace(int32_t index, const char* event) const {
    std::string name = event != nullptr ? event : "";
    if (index < 0 || name.empty())
        return name;
    // Script triggers keep their paths with backslashes; the scripts name them with either separator.
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::lock_guard guard(lock);
    const auto table = tables.find(index);
    if (table == tables.end())
        return name;
    for (const std::string* spelling : {&name, &slashed}) {
        const auto found = table->second.find(common::HashString(spelling->c_str()));
        if (found != table->second.end())
            return found->second;
    }
    return name;
}

void AudioReplacement::Clear() {
    std::lock_guard guard(lock);
    tables.clear();
}

}  // namespace zubo::world
