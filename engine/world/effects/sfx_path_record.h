#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::world {

// The record of played effect files: while recording is on, each new file name is listed once (up to
// 100 names, of at most 255 characters) and a name played again counts one repeat. Main thread.
class SfxPathRecord {
public:
    static constexpr size_t kMaxEntries = 100;
    static constexpr size_t kMaxNameLength = 255;

    struct Entry {
        std::string name;
        uint32_t hash = 0;
        uint32_t repeats = 0;
    };

    // Turns recording on or off; either way the record starts empty.
    void SetRecording(bool on);
    bool IsRecording() const { return recording; }
    void Record(const char* name);
    // The names in recording order; the record is emptied.
    std::vector<std::string> TakeNames();
    const std::vector<Entry>& GetEntries() const { return entries; }

private:
    bool recording = false;
    std::vector<Entry> entries;
};

}  // namespace zubo::world
