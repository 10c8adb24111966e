#pragma once

// The script type collision_map ("collision_2d.collision_map"): each instance owns one map, made
// by __init__ from two numbers it does not use. An instance without a map (its __init__ never ran)
// raises RuntimeError from every method. Main thread only.
#include <Python.h>

namespace zubo::collision_2d {

// Readies the type and adds it to the module; false with the script exception set.
bool AddCollisionMapType(PyObject* module);

}  // namespace zubo::collision_2d
