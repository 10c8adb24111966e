#pragma once

#include <cstdint>

namespace zubo::game {

class IEventRecorder;

// The game clock in milliseconds as the event recorder sees it: plain, recorded as kind 0x601
// records, or replayed from them. The recorder mode is taken on the first reading and kept.
class RecordedClock {
public:
    using Source = uint32_t (*)();

    // The process clock unless another source is given.
    explicit RecordedClock(Source source = nullptr);

    uint32_t GetTickCount(int32_t mode, IEventRecorder* recorder);

private:
    Source source;
    int32_t mode = 0;
    bool modeKnown = false;
};

}  // namespace zubo::game
