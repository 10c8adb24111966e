#pragma once

#include <cstdint>

namespace zubo::game {

// Where the frame loop reads time and sleeps; tests pace frames with a clock of their own.
class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    // The elapsed-time clock in whole milliseconds (wraps after 49 days).
    virtual uint32_t NowMs() = 0;
    // The utilities clock in milliseconds.
    virtual double UtilitiesMs() = 0;
    // 0 gives up the time slice.
    virtual void Sleep(uint32_t ms) = 0;
};

// The process clocks: the utilities service's when it is there, else the engine clock.
class SystemFrameClock final : public IFrameClock {
public:
    static SystemFrameClock& Instance();

    uint32_t NowMs() override;
    double UtilitiesMs() override;
    void Sleep(uint32_t ms) override;
};

}  // namespace zubo::game
