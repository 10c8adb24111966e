#include "engine/collision_2d/python/collision_2d_module.h"

#include <Python.h>

#include "engine/collision_2d/python/collision_map_type.h"
#include "engine/python/bind/call.h"
#include "engine/python/bind/module.h"

namespace zubo::collision_2d {
namespace {

// The filter names are for the scripts' own use (their values are not the collision module's);
// the map's native test reads only the group and filter words.
constexpr python::bind::IntConstant kConstants[] = {
    {"INCLUDE_FILTER", 1}, {"EXCLUDE_FILTER", 2}, {"INEQUAL_FILTER", 4}, {"EQUAL_FILTER", 3},
    {"CIRCLE", 1},         {"RECTANGLE", 2},      {"SECTOR", 3},
};

PyMethodDef g_functions[] = {python::bind::kEndOfTable};

}  // namespace

bool InitCollision2dModule() {
    PyObject* module = python::bind::CreateModule({"collision_2d", "2D collision", g_functions});
    return module != nullptr && python::bind::AddIntConstants(module, kConstants) && AddCollisionMapType(module);
}

}  // namespace zubo::collision_2d
