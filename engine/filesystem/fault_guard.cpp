/*
 * Lets a piece of work survive memory faults inside one address range. RunFaultGuarded publishes a
 * guard for its thread and marks a return point; the signal handler compares the fault address
 * with that guard and either jumps back or passes the signal on. The handlers are process-wide and
 * installed once, while guards are per thread and restored in nested order.
 */
#include "engine/filesystem/fault_guard.h"

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <mutex>

#include "engine/utils/fault_claim.h"

namespace zubo::filesystem {
namespace {

struct Guard {
    const uint8_t* begin;
    const uint8_t* end;
    sigjmp_buf jump;
    volatile sig_atomic_t active;
};

// Points into the stack frame of the running RunFaultGuarded, so it must be put back before that
// function returns. Only the innermost guard is consulted.
thread_local Guard* t_guard = nullptr;
struct sigaction g_previousSegv;
struct sigaction g_previousBus;

// Calls the earlier handler in the form it was registered with, as SA_SIGINFO decides which member
// of the union is valid.
void Forward(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = signal == SIGBUS ? g_previousBus : g_previousSegv;
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // returning re-runs the faulting instruction under the default action
    std::signal(signal, SIG_DFL);
}

// Jumps back into the guarded work for a fault inside its range; false for any other fault.
bool ClaimGuardedFault(int signal, siginfo_t* info, void* context) {
    Guard* guard = t_guard;
    const auto* address = static_cast<const uint8_t*>(info->si_addr);
    if ((signal == SIGSEGV || signal == SIGBUS) && guard != nullptr && guard->active != 0 && address >= guard->begin &&
        address < guard->end) {
        // Cleared before the jump, so this guard cannot claim another fault once its work has been
        // abandoned.
        guard->active = 0;
        siglongjmp(guard->jump, 1);
    }
    return false;
}

void OnFault(int signal, siginfo_t* info, void* context) {
    // Does not return when the fault is ours, so Forward sees only the others.
    ClaimGuardedFault(signal, info, context);
    Forward(signal, info, context);
}

void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A crash handler installed before ours asks first, and must leave our faults to us.
        common::SetFaultClaim(&ClaimGuardedFault);
        struct sigaction action {};
        action.sa_sigaction = OnFault;
        // SA_ONSTACK uses the thread's alternate stack if it has one, which lets a stack overflow
        // still reach the handler.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGSEGV, &action, &g_previousSegv);
        sigaction(SIGBUS, &action, &g_previousBus);
    });
}

}  // namespace

bool RunFaultGuarded(const void* begin, size_t length, void (*work)(void*), void* context) {
    InstallHandlers();
    Guard guard;
    guard.begin = static_cast<const uint8_t*>(begin);
    guard.end = guard.begin + length;
    guard.active = 0;
    Guard* const outer = t_guard;
    t_guard = &guard;
    // The nonzero second argument saves the signal mask. The jump leaves the handler while its
    // signal is blocked, and restoring the mask unblocks it for the next fault.
    if (sigsetjmp(guard.jump, 1) == 0) {
        guard.active = 1;
        work(context);
        guard.active = 0;
        t_guard = outer;
        return true;
    }
    t_guard = outer;
    return false;
}

}  // namespace zubo::filesystem
