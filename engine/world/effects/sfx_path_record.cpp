#include "engine/world/effects/sfx_path_record.h"

#include <algorithm>

#include "engine/utils/hashing.h"

namespace zubo::world {

void SfxPathRecord::SetRecording(bool on) {
    recording = on;
    entries.clear();
}

// A full record changes no more, not even its counts; a name too long to keep whole is not recorded, as
// a cut one could stand for two files.
void SfxPathRecord::Record(const char* name) {
    if (!recording || name == nullptr || name[0] == '\0' || entries.size() >= kMaxEntries)
        return;
    if (std::char_traits<char>::length(name) > kMaxNameLength)
        return;
    const uint32_t hash = common::HashString(name);
    auto found =
        std::find_if(entries.begin(), entries.end(), [hash](const Entry& entry) { return entry.hash == hash; });
    if (found != entries.end())
        ++found->repeats;
    else
        entries.push_back({name, hash, 0});
}

std::vector<std::string> SfxPathRecord::TakeNames() {
    std::vector<std::string> names;
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    entries.clear();
    return names;
}

}  // namespace zubo::world
