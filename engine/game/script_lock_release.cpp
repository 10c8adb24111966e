#include "engine/game/script_lock_release.h"

#include <atomic>

namespace zubo::game {
namespace {

std::atomic<ScriptLockReleaser> installed{nullptr};

}  // namespace

void SetScriptLockReleaser(ScriptLockReleaser releaser) { installed.store(releaser, std::memory_order_release); }

void WaitWithoutScriptLock(const std::function<void()>& wait) {
    const ScriptLockReleaser releaser = installed.load(std::memory_order_acquire);
    if (releaser == nullptr) {
        wait();
        return;
    }
    releaser(wait);
}

}  // namespace zubo::game
