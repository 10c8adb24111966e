#pragma once

namespace zubo::python {

// Creates the module "math3d" with its conversion functions and adds its types in the order
// vector, vector2, matrix, rotation; adding the matrix type copies the utilities' aligned-heap
// flag into the engine-wide one. The host calls it through its table of built-in modules, where
// linking this library enters it.
void InitMath3dModule();

}  // namespace zubo::python
