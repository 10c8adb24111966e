#pragma once

#include <cstdint>

namespace zubo::python {

// Hooks the built-in open for a record (1) or replay (2) run. Recording notes whether each
// recorded file existed and what it held; replaying puts the file back as it was (written or
// deleted) before the real open runs. The names seen so far are forgotten.
void HookScriptOpen(int32_t mode);

}  // namespace zubo::python
