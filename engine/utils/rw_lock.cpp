#include "engine/utils/rw_lock.h"

namespace zubo::common {

void RWLock::LockShared() { mutex.lock_shared(); }

void RWLock::UnlockShared() { mutex.unlock_shared(); }

void RWLock::Lock() { mutex.lock(); }

void RWLock::Unlock() { mutex.unlock(); }

}  // namespace zubo::common
