#pragma once

#include <signal.h>

namespace zubo::common {

// Calls the handler the disposition holds; false when it holds the default action or ignoring.
bool CallPreviousHandler(const struct sigaction& previous, int signal, siginfo_t* info, void* context);
// Puts back the signal's default action and raises the signal again: blocked while its handler runs,
// the default action follows as soon as the handler returns. Safe in a signal handler.
void RaiseWithDefaultAction(int signal);

}  // namespace zubo::common
