#include <sys/resource.h>

#include <cstdint>

// Every test of this program runs under a memory ceiling far above what its small inputs need: a reader that builds
// per layer or per slice far more than the file holds makes the program die instead of passing slowly.
// AddressSanitizer reserves huge address ranges for itself, so under it the ceiling is its own limit on the memory
// it maps for the program; otherwise it is the address-space limit.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "mmap_limit_mb=768"; }
#else
namespace {

constexpr uint64_t kCeilingBytes = uint64_t{1} << 30;

const bool ceilingSet = [] {
    const rlimit limit{kCeilingBytes, kCeilingBytes};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}();

}  // namespace
#endif
