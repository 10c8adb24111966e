#include "engine/fx/vespra_time_source.h"

#include <atomic>

namespace Vespra {

namespace {
// Installed once by the host, read while loader threads evaluate expressions.
std::atomic<TimeSource> installed{nullptr};
}  // namespace

void SetTimeSource(TimeSource source) { installed.store(source, std::memory_order_release); }

TimeSource GetTimeSource() { return installed.load(std::memory_order_acquire); }

}  // namespace Vespra
