#pragma once

#include <cstdint>

#include "engine/utils/i_perf_system.h"

namespace zubo::utils {

class IPerfSystem;

// Hands each report, as wide-text lines, to the report channel when one is installed.
class PerfSender final : public IPerfListener {
public:
    static constexpr int32_t kReportLine = 7;
    static constexpr int32_t kReportEnd = 8;

    explicit PerfSender(IPerfSystem* system) : system(system) {}

    void SetChannel(IPerfReportChannel* newChannel) { channel = newChannel; }
    IPerfReportChannel* Channel() const { return channel; }

    void BeginReport(uint32_t frame, int32_t nesting) override;
    void OnTimer(IPerfTimer*) override {}
    void EnterNode(IPerfTimer* timer, double time, double childTime) override;
    void LeaveNode() override { --depth; }
    void BeginCounters() override {}
    void OnFrame(uint32_t, int32_t) override {}
    void OnCounter(const char* name, int32_t value, int32_t count) override;
    void EndReport() override;

private:
    void Send(const wchar_t* text) { channel->OnMessage(kReportLine, text); }

    IPerfSystem* system;
    IPerfReportChannel* channel = nullptr;
    int32_t depth = 0;
};

}  // namespace zubo::utils
