// The program's end scan under LeakSanitizer, with a dynamic TLS block 16 bytes into a page: there the scan's
// record of the block once took the allocator's chunk header for glibc's and died reading from a stack number.
// The test passes when the program then ends cleanly, with no leak reported of what only the block holds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace zubo::testing {
namespace {

constexpr uintptr_t kPage = 4096;
// Where the scan guessed glibc's header lay in front of a block.
constexpr uintptr_t kGuessedOffset = 16;
// The allocator's chunk of a 24-byte block: the block and its 16-byte header, in a size class of 48 bytes.
constexpr size_t kBlockSize = 24;
constexpr uintptr_t kChunkSize = 48;

// Chunks taken to move the size class on; reachable until the end.
void* volatile taken[4096];

TEST(DynamicTlsAtExitTest, ABlockSixteenBytesIntoAPageEndsTheProgramCleanly) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the scan at the end is AddressSanitizer's";
#else
    void* module = dlopen(ZUBO_THREAD_SLOTS, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto threadSlots = reinterpret_cast<void** (*)()>(dlsym(module, "ThreadSlots"));
    ASSERT_NE(threadSlots, nullptr);
    // Fresh chunks of a size class come in rising order: take them until the next one starts a page, so that the
    // block after its header starts 16 bytes in.
    for (size_t i = 0; i < std::size(taken); ++i) {
        void* chunk = std::malloc(kBlockSize);
        taken[i] = chunk;
        if ((reinterpret_cast<uintptr_t>(chunk) + kChunkSize) % kPage == kGuessedOffset) {
            break;
        }
    }
    void** block = threadSlots();
    ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % kPage, kGuessedOffset) << "block at " << block;
    // Held by the block alone: reported as a leak unless the scan counts the block among its roots.
    block[0] = std::malloc(kBlockSize);
    // The module stays loaded, and the scan at the end reads this thread's block.
#endif
}

}  // namespace
}  // namespace zubo::testing
