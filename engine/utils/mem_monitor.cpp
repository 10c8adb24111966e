#include "engine/utils/mem_monitor.h"

#include "engine/utils/log_front.h"
#include "engine/utils/system_info.h"

namespace zubo::utils {
namespace {

double Megabytes(uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

}  // namespace

MemMonitor::MemMonitor(const char* name, WorkingSetReader reader)
    : name(name != nullptr ? name : ""), reader(reader != nullptr ? reader : common::GetProcessWorkingSet) {}

MemMonitor::~MemMonitor() {
    if (started)
        MemMonitor::Stop();
}

void MemMonitor::Start() {
    if (common::GetEngineLog() == nullptr || started) {
        return;
    }
    startBytes = reader();
    common::LogMessage(kLevel, "[MEMORY MONITOR] %s - Start : %lf (MB)", name.c_str(), Megabytes(startBytes));
    started = true;
}

void MemMonitor::Stop() {
    if (common::GetEngineLog() == nullptr || !started) {
        return;
    }
    const uint64_t current = reader();
    const uint64_t used = current > startBytes ? current - startBytes : 0;
    common::LogMessage(kLevel, "[MEMORY MONITOR] %s - Stop  : %lf (MB)", name.c_str(), Megabytes(current));
    common::LogMessage(kLevel, "[MEMORY MONITOR] %s used %lf (MB)", name.c_str(), Megabytes(used));
    started = false;
}

}  // namespace zubo::utils
