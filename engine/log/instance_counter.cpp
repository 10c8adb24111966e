/*
 * Claims a number by locking the first lockable slot file and keeping its descriptor open. Acquire
 * stores descriptor and index together, and Release closes the one and resets both; the destructor
 * calls Release, so the slot lasts no longer than the object.
 */
#include "engine/log/instance_counter.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/log/debug_output.h"

namespace zubo::common {
namespace {

std::string TempFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

}  // namespace

InstanceCounter::InstanceCounter(std::string name) : name(std::move(name)) {}

InstanceCounter::~InstanceCounter() { Release(); }

int32_t InstanceCounter::Acquire() {
    // Repeated calls return the slot already held instead of taking a second one.
    if (lockFile >= 0) {
        return index;
    }
    const std::string base = TempFolder() + "/" + name + ".";
    for (int32_t slot = 0; slot < kMaxSlots; ++slot) {
        const std::string path = base + std::to_string(slot);
        // close-on-exec: a started child must not keep this instance's slot
        const int file = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (file < 0) {
            char message[128];
            std::snprintf(message, sizeof(message), "Could not create file mapping object (%d).\n", errno);
            OutputDebugText(message);
            return -1;
        }
        // Non-blocking, so a busy slot is passed over: with 0 held elsewhere and 1 free, the
        // result is 1.
        if (flock(file, LOCK_EX | LOCK_NB) == 0) {
            lockFile = file;
            index = slot;
            return index;
        }
        // Without this, each busy slot would leave a descriptor open.
        close(file);
    }
    return -1;
}

void InstanceCounter::Release() {
    if (lockFile >= 0) {
        // the file stays: removing it could split one slot between two locks
        close(lockFile);
        lockFile = -1;
    }
    index = -1;
}

}  // namespace zubo::common
