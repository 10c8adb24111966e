#include "engine/utils/perf_sender.h"

#include <cwchar>

namespace zubo::utils {
namespace {

constexpr size_t kLineLength = 512;

}  // namespace

void PerfSender::BeginReport(uint32_t frame, int32_t nesting) {
    depth = 0;
    if (channel == nullptr)
        return;
    wchar_t line[kLineLength];
    std::swprintf(line, kLineLength, L"%d %d", static_cast<int>(frame), static_cast<int>(nesting));
    Send(line);
}

void PerfSender::EnterNode(IPerfTimer* timer, double time, double) {
    ++depth;
    if (channel == nullptr || timer == nullptr)
        return;
    wchar_t line[kLineLength];
    // %s of a wide format takes narrow text here
    std::swprintf(line, kLineLength, L"%s %d %d %6.3f", timer->GetName(), static_cast<int>(timer->GetCurrent().count),
                  static_cast<int>(depth), time);
    Send(line);
}

void PerfSender::OnCounter(const char* name, int32_t value, int32_t count) {
    if (channel == nullptr)
        return;
    IPerfCounter* counter = system->FindCounter(name);
    const double last = counter != nullptr ? counter->GetLast().value : 0.0;
    wchar_t line[kLineLength];
    std::swprintf(line, kLineLength, L"%s %d %6.3f %6.3f", name, static_cast<int>(count), static_cast<double>(value),
                  last);
    Send(line);
}

void PerfSender::EndReport() {
    if (channel != nullptr)
        channel->OnMessage(kReportEnd, L"");
}

}  // namespace zubo::utils
