/*
 * Keeps one process-wide wrapper function and passes engine work through it, or calls the work
 * directly while none is set.
 */
#include "engine/collision/bullet/script_scope.h"

namespace zubo::collision {
namespace {

ScriptScope g_scope = nullptr;

}  // namespace

void SetScriptScope(ScriptScope scope) { g_scope = scope; }

void RunInScriptScope(const std::function<void()>& work) {
    if (g_scope != nullptr)
        g_scope(work);
    else
        work();
}

}  // namespace zubo::collision
