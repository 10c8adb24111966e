#include "engine/world/effects/sfx_path_record.h"

#include <algorithm>

#include "engine/utils/hashing.h"

namespace zubo::world {

void SfxPathRecord::SetRecording(bool on) {
    recording = on;
    entries.clear();
}

void SfxPathRecord::Record(const char* name) {
    if (!recording || name == nullptr || name[0] == '\0')
        return;
    const std::string kept(name, std::min(std::char_traits<char>::length(name), kMaxNameLength));
    const uint32_t hash = common::HashString(kept.c_str());
    auto found =
        std::find_if(entries.begin(), entries.end(), [hash](const Entry& entry) { return entry.hash == hash; });
    if (found != entries.end())
        ++found->repeats;
    else if (entries.size() < kMaxEntries)
        entries.push_back({kept, hash, 0});
}

std::vector<std::string> SfxPathRecord::TakeNames() {
    std::vector<std::string> names;
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    entries.clear();
    return names;
}

}  // namespace zubo::world
