/*
 * Counts running clients across processes through flock locks on numbered files in one folder.
 * Mark keeps the first slot file it can lock open in descriptor, and Unmark or the destructor
 * closes it, which frees the slot. CountMarked probes the same files with a brief shared lock.
 * Both take the path from Folder, so processes see each other only when their folders agree.
 */
#include "engine/client/running_client_marks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace zubo::toolkit {

namespace {

struct FolderSlot {
    std::mutex mutex;
    std::string folder;
};

FolderSlot& Slot() {
    static FolderSlot slot;
    return slot;
}

std::string DefaultFolder() {
    const char* temporary = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would land in the root directory.
    std::string base = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    return base + "/zubo-clients-" + std::to_string(getuid());
}

std::string SlotPath(const std::string& folder, int32_t index) {
    return folder + "/client-" + std::to_string(index) + ".lock";
}

}  // namespace

void RunningClientMarks::SetFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(Slot().mutex);
    Slot().folder = folder;
}

std::string RunningClientMarks::Folder() {
    std::lock_guard<std::mutex> guard(Slot().mutex);
    return Slot().folder.empty() ? DefaultFolder() : Slot().folder;
}

int32_t RunningClientMarks::CountMarked() {
    const std::string folder = Folder();
    int32_t count = 0;
    for (int32_t i = 0; i < kSlotCount; ++i) {
        // Opened without O_CREAT, so counting makes no files; a slot file that does not exist
        // counts as free.
        const int fd = open(SlotPath(folder, i).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // A shared lock is refused exactly while a client holds the slot.
        if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
            // Other lock errors say nothing about a holder and are not counted.
            if (errno == EWOULDBLOCK) {
                ++count;
            }
        } else {
            flock(fd, LOCK_UN);
        }
        close(fd);
    }
    return count;
}

RunningClientMarks::~RunningClientMarks() { Unmark(); }

bool RunningClientMarks::Mark() {
    if (IsMarked()) {
        return true;
    }
    const std::string folder = Folder();
    // An existing folder is fine, since another client may have made it first.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const int fd = open(SlotPath(folder, i).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The descriptor must stay open: closing it drops the lock.
            descriptor = fd;
            return true;
        }
        close(fd);
    }
    return false;
}

void RunningClientMarks::Unmark() {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

}  // namespace zubo::toolkit
