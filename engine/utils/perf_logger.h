#pragma once

#include <cstdint>

#include "engine/utils/i_perf_system.h"

namespace zubo::utils {

// Writes a frame's timer tree into the engine log when some timer took more than 60 ms in it.
class PerfLogger final : public IPerfListener {
public:
    static constexpr double kSlowTimerMs = 60.0;
    static constexpr int32_t kLevel = 10;

    void BeginReport(uint32_t frame, int32_t nesting) override;
    void OnTimer(IPerfTimer* timer) override;
    void EnterNode(IPerfTimer* timer, double time, double childTime) override;
    void LeaveNode() override;
    void BeginCounters() override {}
    void OnFrame(uint32_t, int32_t) override {}
    void OnCounter(const char*, int32_t, int32_t) override {}
    void EndReport() override {}

private:
    uint32_t frame = 0;
    int32_t nesting = 0;
    bool printed = false;
    int32_t depth = 0;
};

}  // namespace zubo::utils
