#pragma once

namespace zubo::python::game3d {

// Creates the module "game3d" with its functions, its two types and its constants; the host
// calls it through its module table.
void InitGame3dModule();

}  // namespace zubo::python::game3d
