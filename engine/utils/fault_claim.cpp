/*
 * Holds one process-wide claim in an atomic pointer that fault handlers on any thread can read.
 */
#include "engine/utils/fault_claim.h"

#include <atomic>

namespace zubo::common {
namespace {

std::atomic<FaultClaim> g_claim{nullptr};

}  // namespace

void SetFaultClaim(FaultClaim claim) { g_claim.store(claim); }

bool ClaimExpectedFault(int signal, siginfo_t* info, void* context) {
    // Loaded once, so the null test and the call use the same pointer.
    const FaultClaim claim = g_claim.load();
    return claim != nullptr && claim(signal, info, context);
}

}  // namespace zubo::common
