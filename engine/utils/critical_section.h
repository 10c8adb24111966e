#pragma once

#include <mutex>

namespace zubo::common {

// Re-entrant for its owning thread.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    bool Lock();
    bool Unlock();

private:
    std::recursive_mutex mutex;
};

// Enters the section for its lifetime; a null section is ignored.
class ScopedLock {
public:
    explicit ScopedLock(CriticalSection* section);
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection* section;
};

}  // namespace zubo::common
