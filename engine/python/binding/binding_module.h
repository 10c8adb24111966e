#pragma once

namespace zubo::python {

// Creates the module "binding" with the types Component, GameObject and Scene: script boxes of
// native game objects that own their components. The host calls it through its table of
// built-in modules, where linking this library enters it.
void InitBindingModule();

}  // namespace zubo::python
