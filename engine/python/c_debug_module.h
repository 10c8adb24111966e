#pragma once

namespace zubo::python {

// Creates the module "C_debug" and makes its log output the interpreter's sys.stdout and
// sys.stderr. The host calls it first among the engine's script modules.
void InitCDebugModule();

}  // namespace zubo::python
