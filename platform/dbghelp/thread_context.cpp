/*
 * Turns the two register layouts Linux offers, the one saved for a signal handler and the one
 * ptrace returns, into the single context the dump stores. Both functions start from a zeroed
 * context, so a register the source lacks reads as 0. They only copy values and call nothing that
 * allocates or locks.
 */
#include "platform/dbghelp/thread_context.h"

#include <cstring>

namespace dbghelp {

#if defined(__x86_64__)

// The signal context holds no ds or es, so those two stay 0 here, unlike in ContextFromTrace.
format::ContextAmd64 ContextFromSignal(const ucontext_t& context) {
    format::ContextAmd64 out{};
    out.contextFlags = format::kContextFull;
    const greg_t* registers = context.uc_mcontext.gregs;
    out.rax = static_cast<uint64_t>(registers[REG_RAX]);
    out.rcx = static_cast<uint64_t>(registers[REG_RCX]);
    out.rdx = static_cast<uint64_t>(registers[REG_RDX]);
    out.rbx = static_cast<uint64_t>(registers[REG_RBX]);
    out.rsp = static_cast<uint64_t>(registers[REG_RSP]);
    out.rbp = static_cast<uint64_t>(registers[REG_RBP]);
    out.rsi = static_cast<uint64_t>(registers[REG_RSI]);
    out.rdi = static_cast<uint64_t>(registers[REG_RDI]);
    out.r8 = static_cast<uint64_t>(registers[REG_R8]);
    out.r9 = static_cast<uint64_t>(registers[REG_R9]);
    out.r10 = static_cast<uint64_t>(registers[REG_R10]);
    out.r11 = static_cast<uint64_t>(registers[REG_R11]);
    out.r12 = static_cast<uint64_t>(registers[REG_R12]);
    out.r13 = static_cast<uint64_t>(registers[REG_R13]);
    out.r14 = static_cast<uint64_t>(registers[REG_R14]);
    out.r15 = static_cast<uint64_t>(registers[REG_R15]);
    out.rip = static_cast<uint64_t>(registers[REG_RIP]);
    out.eflags = static_cast<uint32_t>(registers[REG_EFL]);
    // cs, gs and fs, with ss above them where the kernel saves it.
    const auto segments = static_cast<uint64_t>(registers[REG_CSGSFS]);
    // Four 16-bit selectors share one register slot, lowest first: 0x002B000000000033 gives cs
    // 0x33, gs 0, fs 0 and ss 0x2B.
    out.segCs = static_cast<uint16_t>(segments);
    out.segGs = static_cast<uint16_t>(segments >> 16);
    out.segFs = static_cast<uint16_t>(segments >> 32);
    out.segSs = static_cast<uint16_t>(segments >> 48);
    // The pointer is null when no floating-point state was saved; the save area and mxCsr then
    // stay zero.
    if (context.uc_mcontext.fpregs != nullptr) {
        // The block is copied whole, so a difference in size must stop the build before it can
        // misplace registers or overrun the field.
        static_assert(sizeof(*context.uc_mcontext.fpregs) == sizeof(out.fxsave));
        std::memcpy(out.fxsave, context.uc_mcontext.fpregs, sizeof(out.fxsave));
        out.mxCsr = context.uc_mcontext.fpregs->mxcsr;
    }
    return out;
}

// Takes both register sets as already read, so the caller must first check that the thread's
// record is valid.
format::ContextAmd64 ContextFromTrace(const user_regs_struct& registers, const user_fpregs_struct& floatingPoint) {
    format::ContextAmd64 out{};
    out.contextFlags = format::kContextFull;
    out.rax = registers.rax;
    out.rcx = registers.rcx;
    out.rdx = registers.rdx;
    out.rbx = registers.rbx;
    out.rsp = registers.rsp;
    out.rbp = registers.rbp;
    out.rsi = registers.rsi;
    out.rdi = registers.rdi;
    out.r8 = registers.r8;
    out.r9 = registers.r9;
    out.r10 = registers.r10;
    out.r11 = registers.r11;
    out.r12 = registers.r12;
    out.r13 = registers.r13;
    out.r14 = registers.r14;
    out.r15 = registers.r15;
    out.rip = registers.rip;
    out.eflags = static_cast<uint32_t>(registers.eflags);
    out.segCs = static_cast<uint16_t>(registers.cs);
    out.segDs = static_cast<uint16_t>(registers.ds);
    out.segEs = static_cast<uint16_t>(registers.es);
    out.segFs = static_cast<uint16_t>(registers.fs);
    out.segGs = static_cast<uint16_t>(registers.gs);
    out.segSs = static_cast<uint16_t>(registers.ss);
    static_assert(sizeof(floatingPoint) == sizeof(out.fxsave));
    // The tracer's structure has the same fxsave layout as the signal's, so both kinds of thread
    // store the same bytes.
    std::memcpy(out.fxsave, &floatingPoint, sizeof(out.fxsave));
    // The value is also inside the block just copied; the format keeps a separate field for it,
    // and both must agree.
    out.mxCsr = floatingPoint.mxcsr;
    return out;
}

#else
#error "The minidump writer knows the x86-64 thread context alone."
#endif

}  // namespace dbghelp
