#pragma once

#include <shared_mutex>

namespace zubo::common {

// Not re-entrant; a shared lock is never upgraded.
class RWLock {
public:
    RWLock() = default;
    RWLock(const RWLock&) = delete;
    RWLock& operator=(const RWLock&) = delete;

    void LockShared();
    void UnlockShared();
    void Lock();
    void Unlock();

private:
    std::shared_mutex mutex;
};

}  // namespace zubo::common
