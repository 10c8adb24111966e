#pragma once

#include <functional>

namespace zubo::collision {

// Runs engine work that script calls may race with (vehicle updates) inside the scripts' interpreter
// lock; the collision script module installs it, and without one the work runs as it is. Main thread.
using ScriptScope = void (*)(const std::function<void()>& work);
void SetScriptScope(ScriptScope scope);
void RunInScriptScope(const std::function<void()>& work);

}  // namespace zubo::collision
