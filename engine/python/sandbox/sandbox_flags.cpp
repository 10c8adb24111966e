#include "engine/python/sandbox/sandbox_flags.h"

namespace zubo::python {
namespace {

bool g_callsAllowed = false;
bool g_trackInstances = false;

}  // namespace

bool SandboxCallsAllowed() { return g_callsAllowed; }
void SetSandboxCallsAllowed(bool allowed) { g_callsAllowed = allowed; }
bool SandboxTracksInstances() { return g_trackInstances; }
void SetSandboxTracksInstances(bool track) { g_trackInstances = track; }

}  // namespace zubo::python
