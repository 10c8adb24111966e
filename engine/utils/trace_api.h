#pragma once

#include <cstdint>

namespace zubo::utils {

// The entry points of Intel's tracing API, when a collector is present.
struct TraceApi {
    uint32_t (*eventCreate)(const char* name, int length);
    int (*eventStart)(uint32_t id);
    int (*eventEnd)(uint32_t id);
    void (*pause)();
    void (*resume)();
};

// The collector named by INTEL_LIBITTNOTIFY64, looked up once; null when there is none or it
// lacks an entry. Every call below does nothing (or answers 0) without one.
const TraceApi* GetTraceApi();
// Replaces the looked-up collector (null removes it) and forgets the events made so far.
void InstallTraceApi(const TraceApi* api);

// Made once per name and kept by name.
uint32_t CreateTraceEvent(const char* name);
void BeginTraceEvent(uint32_t id);
void EndTraceEvent(uint32_t id);
void PauseTracing();
void ResumeTracing();

}  // namespace zubo::utils
