#include "engine/utils/perf_counter.h"

#include "engine/utils/perf_system.h"

namespace zubo::utils {

// The call tree belongs to the system, which also checks the thread.
void PerfTimer::Start() { system->StartTimer(this); }

void PerfTimer::Stop() { system->StopTimer(this); }

}  // namespace zubo::utils
