#include <Python.h>

#include <string>

#include "engine/game/i_file_system.h"
#include "engine/game/i_res_file_system.h"
#include "engine/python/binding/game3d/game3d_engine.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"

namespace zubo::python::game3d {
namespace {

game::IResFileSystem* RequireResFileSystem() { return Require<game::IResFileSystem>(ScriptInterface::kResFileSystem); }

PyObject* GetResourceRoot(PyObject*, PyObject* args) {
    int32_t index = 0;
    if (!PyArg_ParseTuple(args, "|i", &index)) {
        return nullptr;
    }
    game::IResFileSystem* files = RequireResFileSystem();
    if (files == nullptr) {
        return nullptr;
    }
    const std::string root = files->GetLoaderRoot(index);
    if (root.empty()) {
        PyErr_Format(PyExc_ValueError, "no resource loader has the index %d", index);
        return nullptr;
    }
    return PyString_FromStringAndSize(root.data(), static_cast<Py_ssize_t>(root.size()));
}

PyObject* SetResourceRoot(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    game::IResFileSystem* files = RequireResFileSystem();
    if (files == nullptr) {
        return nullptr;
    }
    files->SetResourceRoot(path);
    Py_RETURN_NONE;
}

PyObject* SetResourceCache(PyObject*, PyObject* args) {
    unsigned char enable = 0;
    if (!PyArg_ParseTuple(args, "b", &enable)) {
        return nullptr;
    }
    game::IResFileSystem* files = RequireResFileSystem();
    if (files == nullptr) {
        return nullptr;
    }
    files->SetCacheEnabled(enable != 0);
    Py_RETURN_NONE;
}

PyObject* ClearResourceCache(PyObject*, PyObject*) {
    game::IResFileSystem* files = RequireResFileSystem();
    if (files == nullptr) {
        return nullptr;
    }
    files->ClearUnusedCache();
    Py_RETURN_NONE;
}

PyObject* RearrangeCache(PyObject*, PyObject* args) {
    int32_t minutes = 0;
    int32_t megabytes = 0;
    if (!PyArg_ParseTuple(args, "|ii", &minutes, &megabytes)) {
        return nullptr;
    }
    auto* files = Require<game::IFileSystem>(ScriptInterface::kFileSystem);
    if (files == nullptr) {
        return nullptr;
    }
    files->PurgeCache(minutes, megabytes);
    Py_RETURN_NONE;
}

PyMethodDef kResourceFunctions[] = {
    {"get_resource_root", GetResourceRoot, METH_VARARGS, nullptr},
    {"set_resource_root", SetResourceRoot, METH_VARARGS, nullptr},
    {"set_resource_cache", SetResourceCache, METH_VARARGS, nullptr},
    {"clear_resource_cache", ClearResourceCache, METH_NOARGS, nullptr},
    {"rearrange_cache", RearrangeCache, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* ResourceFunctions() { return kResourceFunctions; }

}  // namespace zubo::python::game3d
