#pragma once

namespace zubo::common {

// Gives the calling thread an alternate signal stack when it has none, so that a fault handler still
// runs once the thread's own stack has overflowed. The stack goes with the thread.
void EnsureAlternateSignalStack();

}  // namespace zubo::common
