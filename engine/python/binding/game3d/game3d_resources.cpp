#include <Python.h>

#include <string>

#include "engine/game/i_async_loader.h"
#include "engine/game/i_file_system.h"
#include "engine/game/i_file_system_mgr.h"
#include "engine/game/i_res_file_system.h"
#include "engine/python/binding/game3d/game3d_engine.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"
#include "engine/python/binding/game3d/game3d_reload_zpk_task.h"

namespace zubo::python::game3d {
namespace {

// What a relative path may hold, its end included.
constexpr size_t kRelativePathSize = 260;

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

PyObject* MakeRelativePath(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    game::IResFileSystem* files = RequireResFileSystem();
    if (files == nullptr) {
        return nullptr;
    }
    std::string relative;
    files->MakeRelativePath(relative, path);
    char cut[kRelativePathSize];
    CopyCut(cut, sizeof(cut), relative.c_str());
    return PyString_FromString(cut);
}

PyObject* SetResObjectCache(PyObject*, PyObject* args) {
    unsigned char enable = 0;
    if (!PyArg_ParseTuple(args, "b", &enable)) {
        return nullptr;
    }
    auto* loader = Require<game::IAsyncLoader>(ScriptInterface::kAsyncLoader);
    if (loader == nullptr) {
        return nullptr;
    }
    loader->SetResObjectCache(enable != 0);
    Py_RETURN_NONE;
}

game::IFileSystemMgr* RequireFileSystemMgr() { return Require<game::IFileSystemMgr>(ScriptInterface::kFileSystemMgr); }

// A package call whose refusal the manager logs and the script does not see.
PyObject* CallWithPackagePath(PyObject* args, bool (game::IFileSystemMgr::*call)(const char*)) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    game::IFileSystemMgr* manager = RequireFileSystemMgr();
    if (manager == nullptr) {
        return nullptr;
    }
    (manager->*call)(path);
    Py_RETURN_NONE;
}

PyObject* LoadPackage(PyObject*, PyObject* args) {
    return CallWithPackagePath(args, &game::IFileSystemMgr::LoadPackage);
}

PyObject* UnloadPackage(PyObject*, PyObject* args) {
    return CallWithPackagePath(args, &game::IFileSystemMgr::UnloadPackage);
}

PyObject* LoadPackageAsync(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    game::IFileSystemMgr* manager = RequireFileSystemMgr();
    auto* loader = manager != nullptr ? Require<game::IAsyncLoader>(ScriptInterface::kAsyncLoader) : nullptr;
    if (loader == nullptr) {
        return nullptr;
    }
    (new ReloadZPKTask(path, *loader, *manager))->Start();
    Py_RETURN_NONE;
}

PyObject* AddSymbolLink(PyObject*, PyObject* args) {
    const char* link = nullptr;
    const char* package = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &link, &package)) {
        return nullptr;
    }
    game::IResFileSystem* files = RequireResFileSystem();
    if (files == nullptr) {
        return nullptr;
    }
    if (!files->AddSymbolLink(link, package)) {
        PyErr_SetString(PyExc_ValueError, "add_symbol_link failed");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* RemoveSymbolLink(PyObject*, PyObject* args) {
    const char* link = nullptr;
    if (!PyArg_ParseTuple(args, "s", &link)) {
        return nullptr;
    }
    game::IResFileSystem* files = RequireResFileSystem();
    if (files == nullptr) {
        return nullptr;
    }
    if (!files->RemoveSymbolLink(link)) {
        PyErr_SetString(PyExc_ValueError, "remove_symbol_link failed");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyMethodDef kResourceFunctions[] = {
    {"get_resource_root", GetResourceRoot, METH_VARARGS, nullptr},
    {"set_resource_root", SetResourceRoot, METH_VARARGS, nullptr},
    {"set_resource_cache", SetResourceCache, METH_VARARGS, nullptr},
    {"clear_resource_cache", ClearResourceCache, METH_NOARGS, nullptr},
    {"rearrange_cache", RearrangeCache, METH_VARARGS, nullptr},
    {"make_relative_path", MakeRelativePath, METH_VARARGS, nullptr},
    {"set_res_object_cache", SetResObjectCache, METH_VARARGS, nullptr},
    {"load_package", LoadPackage, METH_VARARGS, nullptr},
    {"load_package_async", LoadPackageAsync, METH_VARARGS, nullptr},
    {"unload_package", UnloadPackage, METH_VARARGS, nullptr},
    {"add_symbol_link", AddSymbolLink, METH_VARARGS, nullptr},
    {"remove_symbol_link", RemoveSymbolLink, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* ResourceFunctions() { return kResourceFunctions; }

}  // namespace zubo::python::game3d
