#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zubo::common {

// Channel names, channel enable bits and the minimum level: the filters the log and
// the start-up log cache share.
class LogChannels {
public:
    static constexpr int32_t kChannelCount = 32;
    static constexpr size_t kNameSize = 32;
    // Set off with angle brackets instead of square ones.
    static constexpr int32_t kScriptChannel = 13;

    LogChannels();

    // At most 31 characters are kept; null clears. Channels outside 0 to 31 have no name.
    void SetName(int32_t channel, const char* name);
    const char* Name(int32_t channel) const;
    // A negative channel sets or clears every bit.
    void Enable(int32_t channel, bool enable);
    // Bit number is the channel modulo 32.
    bool IsEnabled(int32_t channel) const;
    void SetMinLevel(int32_t level) { minLevel.store(level, std::memory_order_relaxed); }
    bool LevelPasses(int32_t level) const { return level >= minLevel.load(std::memory_order_relaxed); }
    bool Accepts(int32_t channel, int32_t level) const { return LevelPasses(level) && IsEnabled(channel); }

    // Appends "[NAME] " ("  <NAME> " for channel 13), nothing for a nameless channel.
    // Returns the new length of out, which stays terminated.
    size_t AppendChannelPart(int32_t channel, char* out, size_t length, size_t size) const;

private:
    char names[kChannelCount][kNameSize];
    std::atomic<uint32_t> enabledMask{0xFFFFFFFFu};
    std::atomic<int32_t> minLevel{0};
};

}  // namespace zubo::common
