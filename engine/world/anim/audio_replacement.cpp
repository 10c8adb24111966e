/*
 * Swaps sound event names by replacement index. Set stores names under event hashes, and Replace
 * hashes the event it is given to look it up there; both work on one shared instance, whose lock
 * guards the tables and the used marks.
 */
#include "engine/world/anim/audio_replacement.h"

#include <algorithm>
#include <utility>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::world {

AudioReplacement& AudioReplacement::Instance() {
    static AudioReplacement instance;
    return instance;
}

void AudioReplacement::Set(int32_t index, const std::vector<uint32_t>& hashes, const std::vector<std::string>& names) {
    std::map<uint32_t, Entry> table;
    // Stops at the shorter list; of a repeated hash the last name stays.
    for (size_t i = 0; i < hashes.size() && i < names.size(); ++i)
        table[hashes[i]] = Entry{names[i]};
    // The table is built before the lock is taken, so readers wait only for the move.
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
    // The spelling as given wins; the one with slashes is tried after it.
    for (const std::string* spelling : {&name, &slashed}) {
        const auto found = table->second.find(common::HashString(spelling->c_str()));
        if (found == table->second.end())
            continue;
        // The exchange returns the old mark, so a pair logs once until Set or Clear drops it.
        if (!std::exchange(found->second.used, true))
            common::LogInfo("audio replacement %d: %s plays in place of %s", static_cast<int>(index),
                            found->second.name.c_str(), name.c_str());
        return found->second.name;
    }
    return name;
}

void AudioReplacement::Clear() {
    std::lock_guard guard(lock);
    tables.clear();
}

}  // namespace zubo::world
