#pragma once

#include <functional>

namespace async {

// Whether the calling thread holds the interpreter lock (the interpreter has no such query).
bool holds_interpreter_lock();
// Runs work with the interpreter lock released when the caller held it, so that threads the work
// waits for may take it.
void without_interpreter_lock(const std::function<void()>& work);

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
