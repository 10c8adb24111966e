#pragma once

#include <signal.h>

namespace zubo::common {

// A fault some code expects and recovers from itself (a guarded read of mapped memory): the claim
// jumps out of the handler and never returns for such a fault, and returns false for any other.
using FaultClaim = bool (*)(int signal, siginfo_t* info, void* context);

// Sets the one claim the process's fault handlers ask first.
void SetFaultClaim(FaultClaim claim);
// Asks the claim, if any; returns only for faults nobody expects. Safe in a signal handler.
bool ClaimExpectedFault(int signal, siginfo_t* info, void* context);

}  // namespace zubo::common
