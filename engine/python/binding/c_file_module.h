#pragma once

namespace zubo::python {

// Creates the module "C_file": script and resource files over the game's file systems, digests,
// code objects run as modules, the ccz key and the buffer cipher. The host calls it through its
// table of built-in modules, where linking this library enters it.
void InitCFileModule();

}  // namespace zubo::python
