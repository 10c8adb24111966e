#pragma once

#include <mutex>

namespace fmodstandin {

// The one lock of the sound library: every call of its interface, the mixer and the recorder take
// it, and none holds it while a file callback runs on the stream thread.
std::recursive_mutex& LibraryLock();

using LibraryGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace fmodstandin
