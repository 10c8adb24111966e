#pragma once

#include <functional>

namespace zubo::game {

// How a wait runs with the interpreter lock released when the calling thread holds it.
using ScriptLockReleaser = void (*)(const std::function<void()>& wait);

// The script host installs its releaser while threads may take the interpreter lock and clears
// it (null) before the interpreter ends.
void SetScriptLockReleaser(ScriptLockReleaser releaser);

// Runs a wait for another thread that may need the interpreter lock, with the lock released
// meanwhile when the caller holds it; without a releaser the wait runs as it is. The wait must
// hold no other lock that a thread holding the interpreter lock may take.
void WaitWithoutScriptLock(const std::function<void()>& wait);

}  // namespace zubo::game
