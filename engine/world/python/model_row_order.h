#pragma once

#include <initializer_list>
#include <vector>

struct PyMethodDef;
struct PyGetSetDef;

namespace zubo::world {

// world.model's method and property tables from its families' rows, in the type's row order, closed
// by the empty entry; a row no family has yet is left out. The caller keeps the result while the type
// lives.
std::vector<PyMethodDef> OrderModelMethods(std::initializer_list<const PyMethodDef*> families);
std::vector<PyGetSetDef> OrderModelProperties(std::initializer_list<const PyGetSetDef*> families);

}  // namespace zubo::world
