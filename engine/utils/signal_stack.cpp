#include "engine/utils/signal_stack.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace zubo::common {
namespace {

// Room for a fault handler that writes a crash report; a guard page below catches an overrun.
constexpr size_t kStackBytes = 256 * 1024;

class AlternateStack {
public:
    ~AlternateStack() {
        if (base == nullptr) {
            return;
        }
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == usable) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        }
        munmap(base, kStackBytes + guard);
    }

    void Ensure() {
        stack_t current{};
        if (base != nullptr || sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) {
            return;
        }
        guard = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* mapped = mmap(nullptr, kStackBytes + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            return;
        }
        mprotect(mapped, guard, PROT_NONE);
        stack_t stack{};
        stack.ss_sp = static_cast<char*>(mapped) + guard;
        stack.ss_size = kStackBytes;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(mapped, kStackBytes + guard);
            return;
        }
        base = mapped;
        usable = stack.ss_sp;
    }

private:
    void* base = nullptr;
    void* usable = nullptr;
    size_t guard = 0;
};

thread_local AlternateStack t_stack;

}  // namespace

void EnsureAlternateSignalStack() { t_stack.Ensure(); }

}  // namespace zubo::common
