#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zubo::game {

// A debug command: its word (the first 15 characters count) and up to four integers.
struct DebugCommand {
    std::string word;
    std::array<int32_t, 4> arguments{};
    int32_t count = 0;  // integers read before parsing stalled
};

DebugCommand ParseDebugCommand(std::string_view text);

// A battlefield's trace ids and the profile of its updates.
class DebugState {
public:
    // Milliseconds from a monotonic clock.
    using Clock = double (*)();
    explicit DebugState(Clock clock);

    void ProfileBegin();
    void ProfileEnd();
    // "update time max: ..., average: ..." and the share of each 5 ms bucket; shares are 0 before
    // any counted update.
    std::string ProfileText() const;

    int32_t traceId = 0;
    int32_t recordTraceId = 0;

    static constexpr int32_t kBuckets = 11;
    std::array<uint32_t, kBuckets> buckets{};
    int32_t counted = 0;
    double average = 0.0;
    double longest = 0.0;

private:
    Clock clock;
    double start = 0.0;
};

}  // namespace zubo::game
