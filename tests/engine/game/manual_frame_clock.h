#pragma once

#include <cstdint>
#include <vector>

#include "engine/game/frame_clock.h"

namespace zubo::game::testing {

// A clock the test moves by hand; sleeping only notes the request.
class ManualFrameClock final : public IFrameClock {
public:
    uint32_t NowMs() override { return nowMs; }
    double UtilitiesMs() override { return static_cast<double>(nowMs); }
    void Sleep(uint32_t ms) override { sleeps.push_back(ms); }

    void Advance(uint32_t ms) { nowMs += ms; }

    uint32_t nowMs = 100000;
    std::vector<uint32_t> sleeps;
};

}  // namespace zubo::game::testing
