/*
 * Keeps one process-wide script file source, null until set, with release and acquire ordering
 * between setter and readers.
 */
#include <atomic>

#include "engine/python/i_script_files.h"

namespace zubo::python {
namespace {

std::atomic<IScriptFiles*> g_scriptFiles{nullptr};

}  // namespace

void SetScriptFiles(IScriptFiles* files) { g_scriptFiles.store(files, std::memory_order_release); }

IScriptFiles* GetScriptFiles() { return g_scriptFiles.load(std::memory_order_acquire); }

}  // namespace zubo::python
