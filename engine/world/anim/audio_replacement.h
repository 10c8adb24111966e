#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zubo::world {

// The sound events models play in place of others: under each replacement index, the hash of an event
// name and the name that replaces it. A model selects an index (`set_audio_replace_by_idx`). Main thread
// writes; triggers on any thread read.
class AudioReplacement {
public:
    static AudioReplacement& Instance();

    // The pairs become the index's whole table: the hashes and the names pair up in order.
    void Set(int32_t index, const std::vector<uint32_t>& hashes, const std::vector<std::string>& names);
    // The name the index puts in place of the event (named with backslashes or slashes), or the event itself.
    // Each pair's first use is logged.
    std::string Replace(int32_t index, const char* event) const;
    void Clear();

private:
    AudioReplacement() = default;

    struct Entry {
        std::string name;
        bool used = false;
    };

    mutable std::mutex lock;
    mutable std::map<int32_t, std::map<uint32_t, Entry>> tables;
};

}  // namespace zubo::world
