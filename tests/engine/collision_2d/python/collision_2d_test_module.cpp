// The module _collision_2d_test: init_plugin() calls the plug-in entry of "collision_2d.dll" as
// game3d.load_plugin does and answers the address of the record it returned.
#include <Python.h>

#include <cstdint>

#include "engine/collision_2d/python/collision_2d_plugin.h"

namespace {

PyObject* InitPlugin(PyObject*, PyObject*) {
    void* record = zubo::collision_2d::InitPlugin(nullptr);
    return PyLong_FromUnsignedLongLong(reinterpret_cast<uintptr_t>(record));
}

PyMethodDef g_functions[] = {
    {"init_plugin", InitPlugin, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

extern "C" void init_collision_2d_test() { Py_InitModule("_collision_2d_test", g_functions); }

namespace {

[[maybe_unused]] const bool g_appended =
    PyImport_AppendInittab(const_cast<char*>("_collision_2d_test"), init_collision_2d_test) == 0;

}  // namespace
