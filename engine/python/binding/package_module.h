#pragma once

namespace zubo::python {

// Creates the module "package": index checks and the zpk and patch package types over the file
// system's package tool. The host calls it through its table of built-in modules, where linking
// this library enters it.
void InitPackageModule();

}  // namespace zubo::python
