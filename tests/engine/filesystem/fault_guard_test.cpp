/*
 * Checks that a SIGBUS raised while reading a mapped file ends only the guarded work and is
 * reported as false. CutMapping provides memory that faults when read, ReadAll touches it inside
 * RunFaultGuarded, and OnCrash stands in for a crash handler installed later. The handler and its
 * counter are process-wide, so the test that replaces the handler runs in a fresh process.
 */
#include "engine/filesystem/fault_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "engine/utils/fault_claim.h"
#include "tests/support/fresh_process.h"
#include "tests/support/temp_path.h"

namespace zubo::filesystem {
namespace {

// Two pages of a file, mapped, whose file is then cut to nothing: reading them raises SIGBUS.
struct CutMapping {
    // The file has to be extended before mapping and cut afterwards, since pages wholly beyond the
    // end of the file are what raise SIGBUS. The mapping stays valid after the descriptor is
    // closed.
    CutMapping() {
        const std::string path = zubo::testing::TempPath("fault-guard.bin");
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        size = static_cast<size_t>(sysconf(_SC_PAGESIZE)) * 2;
        EXPECT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        bytes = static_cast<const volatile char*>(mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0));
        EXPECT_EQ(ftruncate(fd, 0), 0);
        close(fd);
    }
    ~CutMapping() { munmap(const_cast<char*>(bytes), size); }

    const volatile char* bytes = nullptr;
    size_t size = 0;
};

// The bytes are volatile, so the reads can't be optimised away even though the sum is unused.
void ReadAll(void* context) {
    auto* mapping = static_cast<CutMapping*>(context);
    char sum = 0;
    for (size_t i = 0; i < mapping->size; ++i) {
        sum = static_cast<char>(sum + mapping->bytes[i]);
    }
    (void)sum;
}

std::atomic<int> g_crashes{0};
struct sigaction g_guardsHandler;

// A crash handler as the crash reporter's: it asks the claim first, and counts what is left.
void OnCrash(int signal, siginfo_t* info, void* context) {
    common::ClaimExpectedFault(signal, info, context);
    g_crashes.fetch_add(1);
    // Returning from the handler repeats the faulting read. With the saved handler back in place,
    // that repeat goes there instead of entering this function again without end.
    sigaction(signal, &g_guardsHandler, nullptr);
}

TEST(FaultGuardTest, AGuardedFaultEndsTheWorkAndNothingElse) {
    CutMapping mapping;
    EXPECT_FALSE(RunFaultGuarded(const_cast<char*>(mapping.bytes), mapping.size, &ReadAll, &mapping));
    // An empty range with work that doesn't fault reports success.
    EXPECT_TRUE(RunFaultGuarded(
        const_cast<char*>(mapping.bytes), 0, [](void*) {}, nullptr));
}

TEST(FaultGuardTest, ACrashHandlerInstalledAfterTheGuardLeavesItsFaultsToIt) {
    zubo::testing::ExpectInFreshProcess([] {
        CutMapping mapping;
        // The first guarded run puts the guard's handler in place, so the sigaction call below
        // saves that one in g_guardsHandler. The count staying 0 afterwards shows that a claimed
        // fault never gets past the claim in OnCrash.
        EXPECT_FALSE(RunFaultGuarded(const_cast<char*>(mapping.bytes), mapping.size, &ReadAll, &mapping));
        struct sigaction crash {};
        crash.sa_sigaction = &OnCrash;
        crash.sa_flags = SA_SIGINFO;
        sigemptyset(&crash.sa_mask);
        sigaction(SIGBUS, &crash, &g_guardsHandler);
        EXPECT_FALSE(RunFaultGuarded(const_cast<char*>(mapping.bytes), mapping.size, &ReadAll, &mapping));
        EXPECT_EQ(g_crashes.load(), 0);
    });
}

}  // namespace
}  // namespace zubo::filesystem
