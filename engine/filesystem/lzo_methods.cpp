/*
 * Decodes LZO entries, picking the method from a table by kind. Methods with a bounds-checking
 * decoder write straight to the caller's buffer. The other two run inside a separate mapping
 * surrounded by inaccessible pages, under RunFaultGuarded, so an overrun becomes a fault that ends
 * the decoding; the result is copied out only after it has been verified. The library is
 * initialised once before the first decode.
 */
#include "engine/filesystem/lzo_methods.h"

#include <lzo/lzo1.h>
#include <lzo/lzo1a.h>
#include <lzo/lzo1b.h>
#include <lzo/lzo1c.h>
#include <lzo/lzo1f.h>
#include <lzo/lzo1x.h>
#include <lzo/lzo1y.h>
#include <lzo/lzo1z.h>
#include <lzo/lzo2a.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "engine/filesystem/fault_guard.h"

namespace zubo::filesystem {
namespace {

using Decompressor = int (*)(const lzo_bytep, lzo_uint, lzo_bytep, lzo_uintp, lzo_voidp);

struct Method {
    Decompressor decompress;
    bool checked;
};

// Indexed by kind - kKindLzo1.
const Method kMethods[] = {
    {lzo1_decompress, false},      {lzo1a_decompress, false},     {lzo1b_decompress_safe, true},
    {lzo1c_decompress_safe, true}, {lzo1f_decompress_safe, true}, {lzo1x_decompress_safe, true},
    {lzo1y_decompress_safe, true}, {lzo1z_decompress_safe, true}, {lzo2a_decompress_safe, true},
};

// call_once makes concurrent first callers wait for the result. A failed initialisation is
// remembered and not retried.
bool InitLzoOnce() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = lzo_init() == LZO_E_OK; });
    return ready;
}

size_t PageSize() {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// With 4,096-byte pages, 5,000 becomes 8,192. Zero still takes a page, so both areas of the arena
// are never empty.
size_t RoundUpToPages(size_t bytes) {
    const size_t page = PageSize();
    return bytes == 0 ? page : (bytes + page - 1) / page * page;
}

// Look-behind copies reach at most 64 KiB back in every LZO method; a whole MiB of guard is
// far beyond that. Writes and reads run forward, so one guard page after each area suffices.
constexpr size_t kLeadingGuard = size_t{1} << 20;
// A multiple of the usual page sizes, which keeps the output area page-aligned as mprotect
// requires.
constexpr size_t kTrailingGuard = size_t{64} << 10;

// [guard][input, flush with its end][guard][output][guard], all in one reservation.
class GuardedArena {
public:
    GuardedArena(size_t inputLength, size_t outputLength)
        : inputArea(RoundUpToPages(inputLength)), outputArea(RoundUpToPages(outputLength)) {
        total = kLeadingGuard + inputArea + kTrailingGuard + outputArea + kTrailingGuard;
        // Everything starts inaccessible, and only the two areas are opened below; the guards take
        // address space but no memory.
        void* reserved = ::mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) {
            return;
        }
        base = static_cast<uint8_t*>(reserved);
        if (::mprotect(base + kLeadingGuard, inputArea, PROT_READ | PROT_WRITE) != 0 ||
            ::mprotect(OutputArea(), outputArea, PROT_READ | PROT_WRITE) != 0) {
            ::munmap(base, total);
            // A null base is the sign of failure and also stops the destructor from unmapping
            // twice.
            base = nullptr;
            return;
        }
        // Puts the last input byte against the guard, so reading one byte too many faults at once.
        // With 4,096-byte pages, 5,000 bytes start 3,192 into their 8,192-byte area.
        input = base + kLeadingGuard + inputArea - inputLength;
    }
    ~GuardedArena() {
        if (base != nullptr) {
            ::munmap(base, total);
        }
    }
    GuardedArena(const GuardedArena&) = delete;
    GuardedArena& operator=(const GuardedArena&) = delete;

    bool Ready() const { return base != nullptr; }
    uint8_t* Input() const { return input; }
    // Valid only when Ready is true. The output begins at the start of its area, so an overrun may
    // fill the rest of the last page before it faults.
    uint8_t* OutputArea() const { return base + kLeadingGuard + inputArea + kTrailingGuard; }
    const uint8_t* Base() const { return base; }
    size_t Total() const { return total; }

private:
    size_t inputArea;
    size_t outputArea;
    size_t total = 0;
    uint8_t* base = nullptr;
    uint8_t* input = nullptr;
};

struct Call {
    Decompressor decompress;
    const uint8_t* input;
    lzo_uint inputLength;
    uint8_t* output;
    lzo_uint produced;
    int code;
};

// Owns nothing that needs a destructor, as the guard requires of work it may jump out of.
void RunDecompressor(void* context) {
    auto* call = static_cast<Call*>(context);
    call->code = call->decompress(call->input, call->inputLength, call->output, &call->produced, nullptr);
}

// The arena belongs to this frame, outside the guarded call, so it is unmapped even when the work
// is cut short.
DecodeResult DecodeUnchecked(Decompressor decompress, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                             uint32_t outputLength) {
    GuardedArena arena(inputLength, outputLength);
    if (!arena.Ready()) {
        return {DecodeStatus::kFailed, LZO_E_OUT_OF_MEMORY};
    }
    std::memcpy(arena.Input(), input, inputLength);
    // These decoders are given no output limit; produced is only a result here.
    Call call{decompress, arena.Input(), inputLength, arena.OutputArea(), 0, LZO_E_ERROR};
    if (!RunFaultGuarded(arena.Base(), arena.Total(), RunDecompressor, &call)) {
        // This code stands for any fault in the arena, including reads past the input.
        return {DecodeStatus::kFailed, LZO_E_OUTPUT_OVERRUN};
    }
    // The length check also catches overruns that stayed within the last output page and so caused
    // no fault.
    if (call.code != LZO_E_OK || call.produced != outputLength) {
        return {DecodeStatus::kFailed, call.code != LZO_E_OK ? call.code : LZO_E_ERROR};
    }
    // The caller's buffer is written only here, so a failed decode leaves it untouched.
    std::memcpy(output, arena.OutputArea(), outputLength);
    return {DecodeStatus::kOk, LZO_E_OK};
}

}  // namespace

DecodeResult DecodeLzo(uint32_t kind, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                       uint32_t outputLength) {
    if (!InitLzoOnce()) {
        return {DecodeStatus::kLzoInitFailed, LZO_E_ERROR};
    }
    // The kind must lie between kKindLzo1 and kKindLzo2a, which DecodeEntry checks. Kind 8 gives
    // index 5, the lzo1x decoder.
    const Method& method = kMethods[kind - kKindLzo1];
    if (!method.checked) {
        return DecodeUnchecked(method.decompress, input, inputLength, output, outputLength);
    }
    // For the checked decoders this is the output capacity on entry and the size produced on
    // return.
    lzo_uint produced = outputLength;
    const int code = method.decompress(input, inputLength, output, &produced, nullptr);
    if (code != LZO_E_OK || produced != outputLength) {
        // A clean decode of the wrong length reports LZO_E_ERROR, so a failed status never carries
        // the success code.
        return {DecodeStatus::kFailed, code != LZO_E_OK ? code : LZO_E_ERROR};
    }
    return {DecodeStatus::kOk, code};
}

}  // namespace zubo::filesystem
