#include "engine/utils/signal_chain.h"

namespace zubo::common {

bool CallPreviousHandler(const struct sigaction& previous, int signal, siginfo_t* info, void* context) {
    // sa_handler and sa_sigaction share storage, so this tells the settings from functions.
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
        return false;
    }
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(signal, info, context);
    } else {
        previous.sa_handler(signal);
    }
    return true;
}

void RaiseWithDefaultAction(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

}  // namespace zubo::common
