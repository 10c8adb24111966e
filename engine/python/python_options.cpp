/*
 * Defines the interpreter's settings in the "python" section as file-local objects and hands out
 * references to the three that have accessors. Each definition gives section, key, default and
 * description.
 */
#include "engine/python/python_options.h"

namespace zubo::python {
namespace {

// Listed for the scripts' options listing; nothing on this platform reads them.
utils::ZuboConfigItem<int> g_countFreq("python", "CountFreq", 0, utils::kUndocumentedOption);
utils::ZuboConfigItem<int> g_deadLoopBoundTime("python", "DeadLoopBoundTime", 0, utils::kUndocumentedOption);
utils::ZuboConfigItem<int> g_qnewFlag("python", "QnewFlag", 0, "new-division flag of the interpreter (-Qnew)");
// Off by default.
utils::ZuboConfigItem<bool> g_threadEnable(
    "python", "ThreadEnable", false,
    "initialise the interpreter's thread support; native callers take its lock around script work");
// The false here is not the whole default: a reader has to tell an absent key from an explicit
// false, because absence makes the redirect script decide.
utils::ZuboConfigItem<bool> g_optimize("python", "Optimize", false,
                                       "interpreter optimisation flag; when absent, on exactly when redirect.zbs ran");

}  // namespace

// Refers to a static object, so do not call the accessors from another file's static initialisers,
// which may run first.
utils::ZuboConfigItem<int>& QnewFlagOption() { return g_qnewFlag; }
utils::ZuboConfigItem<bool>& ThreadEnableOption() { return g_threadEnable; }
utils::ZuboConfigItem<bool>& OptimizeOption() { return g_optimize; }

}  // namespace zubo::python
