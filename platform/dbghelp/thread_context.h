#pragma once

#include <sys/user.h>
#include <ucontext.h>

#include "platform/dbghelp/minidump_format.h"

namespace dbghelp {

// The dump's thread context from a signal handler's context, or from the registers a tracer read.
format::ContextAmd64 ContextFromSignal(const ucontext_t& context);
format::ContextAmd64 ContextFromTrace(const user_regs_struct& registers, const user_fpregs_struct& floatingPoint);

}  // namespace dbghelp
