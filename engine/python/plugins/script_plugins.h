#pragma once

#include <cstddef>

namespace zubo::python {

// Loads a script plug-in through the library manager and calls its init_plugin (or, without one,
// its init) with the table lookup; a plug-in's record joins the list once. False when the library
// or both entries are missing, or when init_plugin answers null (then it is unloaded and logged).
bool LoadScriptPlugin(const char* library);

// Entry 0 (each frame) or entry 1 (shut-down) of every listed record with 0, in load order.
void RunPluginFrameEntries();
void RunPluginShutdownEntries();

size_t GetPluginRecordCount();

}  // namespace zubo::python
