/*
 * Builds the shared mutex on first use, even during static initialisation.
 */
#include "platform/fmod/library_lock.h"

namespace fmodstandin {

std::recursive_mutex& LibraryLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace fmodstandin
