/*
 * Keeps one process-wide debugger pointer, null until set; the release store publishes the
 * setter's earlier writes to acquiring readers.
 */
#include <atomic>

#include "engine/python/i_script_debugger.h"

namespace zubo::python {
namespace {

std::atomic<IScriptDebugger*> g_debugger{nullptr};

}  // namespace

void SetScriptDebugger(IScriptDebugger* debugger) { g_debugger.store(debugger, std::memory_order_release); }

IScriptDebugger* GetScriptDebugger() { return g_debugger.load(std::memory_order_acquire); }

}  // namespace zubo::python
