/*
 * Wraps a recursive mutex and a scope guard for it; each Lock needs its own Unlock on the same
 * thread.
 */
#include "engine/utils/critical_section.h"

namespace zubo::common {

bool CriticalSection::Lock() {
    mutex.lock();
    return true;
}

bool CriticalSection::Unlock() {
    mutex.unlock();
    return true;
}

ScopedLock::ScopedLock(CriticalSection* section) : section(section) {
    if (section != nullptr) {
        section->Lock();
    }
}

ScopedLock::~ScopedLock() {
    if (section != nullptr) {
        section->Unlock();
    }
}

}  // namespace zubo::common
