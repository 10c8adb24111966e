#pragma once

#include <cstddef>

namespace zubo::filesystem {

// Runs work(context) on the calling thread. A SIGSEGV or SIGBUS whose address lies inside
// [begin, begin + length) while it runs ends the work there instead of ending the process; every
// other fault goes on to the handler that was installed before. False when the work was cut short.
// The work must hold no resources that a jump out of it would leak.
bool RunFaultGuarded(const void* begin, size_t length, void (*work)(void*), void* context);

}  // namespace zubo::filesystem
