#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::common {

// What a handler reports; the numbers are fixed for dumpers.
enum ExceptionKind : uint32_t {
    kExceptionTerminate = 1,
    kExceptionUnexpected = 2,
    kExceptionPureCall = 3,
    kExceptionNewFailure = 4,
    kExceptionInvalidParameter = 6,
    kExceptionSigFpe = 8,
    kExceptionSigIll = 9,
    kExceptionSigInt = 10,
    kExceptionSigTerm = 12,
};

// The record handed to the dumper; every field is zero unless its kind fills it. The 32-bit
// fields keep their offsets; the text pointers are pointer-sized, so the record is 56 bytes
// on a 64-bit build and `size` says so.
struct ExceptionReport {
    uint16_t size;
    uint16_t reserved0;
    uint32_t floatingPointError;  // SIGFPE: the faulting context's floating-point exception flags
    uint32_t kind;                // ExceptionKind
    uint32_t reserved1;
    uint32_t subCode;           // SIGFPE: si_code
    const wchar_t* expression;  // invalid parameter only
    const wchar_t* function;    // invalid parameter only
    const wchar_t* file;        // invalid parameter only
    uint32_t line;              // invalid parameter only
};

static_assert(offsetof(ExceptionReport, floatingPointError) == 4);
static_assert(offsetof(ExceptionReport, kind) == 8);
static_assert(offsetof(ExceptionReport, subCode) == 16);
static_assert(offsetof(ExceptionReport, expression) == (sizeof(void*) == 4 ? 20 : 24));
static_assert(sizeof(ExceptionReport) == (sizeof(void*) == 4 ? 36 : 56));

// Looked up as "IExceptDumper_1.0"; nothing in the program publishes one.
class IExceptDumper {
public:
    virtual ~IExceptDumper() = default;
    // Called from the handlers, signal handlers included, with a null context.
    virtual void ReportError(const ExceptionReport* report, void* context) = 0;
};

inline constexpr const char* kExceptDumperInterfaceName = "IExceptDumper_1.0";

}  // namespace zubo::common
