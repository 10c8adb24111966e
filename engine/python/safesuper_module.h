#pragma once

namespace zubo::python {

// Enters the module "safesuper" in the interpreter's table of built-in modules, so that importing
// it needs no file. Before the interpreter starts; later calls do nothing.
void AddSafesuperToBuiltinModules();

// Creates the module: the type safesuper (a super whose attribute lookup never fails),
// swallower and its one instance swallower_inst. A failure leaves a script exception.
void InitSafesuperModule();

}  // namespace zubo::python
