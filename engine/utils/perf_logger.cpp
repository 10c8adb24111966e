#include "engine/utils/perf_logger.h"

#include <cstdio>
#include <string>

#include "engine/utils/log_front.h"

namespace zubo::utils {

void PerfLogger::BeginReport(uint32_t newFrame, int32_t newNesting) {
    frame = newFrame;
    nesting = newNesting;
    printed = false;
    depth = 0;
}

void PerfLogger::OnTimer(IPerfTimer* timer) {
    if (printed || timer->GetLast().value <= kSlowTimerMs) {
        return;
    }
    common::LogMessage(kLevel, "===PERFTIMER=== [%5d:%1d]", static_cast<int>(frame), static_cast<int>(nesting));
    printed = true;
}

void PerfLogger::EnterNode(IPerfTimer* timer, double time, double childTime) {
    if (!printed) {
        return;
    }
    ++depth;
    if (time == 0.0 || timer == nullptr) {
        return;
    }
    std::string indent;
    for (int32_t i = 2; i < depth; ++i)
        indent += "  ";
    char figures[64];
    if (childTime == 0.0) {
        std::snprintf(figures, sizeof(figures), "%6.3f", time);
    } else {
        std::snprintf(figures, sizeof(figures), "%6.3f %6.3f", time - childTime, time);
    }
    common::LogMessage(kLevel, "%s[%s] %s", indent.c_str(), timer->GetName(), figures);
}

void PerfLogger::LeaveNode() {
    if (printed) {
        --depth;
    }
}

}  // namespace zubo::utils
