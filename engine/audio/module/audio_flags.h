#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::audio {

inline constexpr size_t kPathSize = 256;
inline constexpr size_t kMaxRecordedPaths = 100;

// An event path the record of played paths counts.
struct RecordedPath {
    uint32_t hash = 0;
    char path[kPathSize] = {};
    uint32_t starts = 0;
};

// The audio code's process-wide switches and lists, used on the main thread only.
struct AudioFlags {
    // At most one start of one event path a frame.
    bool limitEvents = false;
    // Frees the sample data of events unused for a while.
    bool autoFree = false;
    bool recordPaths = false;
    std::vector<RecordedPath> recordedPaths;
    // Full-path hashes of the events that took an instance this frame.
    std::vector<uint32_t> startedThisFrame;
};

AudioFlags& GetAudioFlags();

}  // namespace zubo::audio
