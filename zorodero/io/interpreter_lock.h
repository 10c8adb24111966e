#pragma once

namespace async {

// Holds the interpreter lock for a script call made on an I/O or service thread, whether or not
// the host runs its scripts with thread support (the I/O manager's start makes the lock).
class interpreter_lock {
public:
    interpreter_lock();
    ~interpreter_lock();
    interpreter_lock(const interpreter_lock&) = delete;
    interpreter_lock& operator=(const interpreter_lock&) = delete;

private:
    int state_;
};

}  // namespace async
