// package.patchpackage: a patch package's sizes, merged index and data files.
#include <Python.h>

#include "engine/filesystem/patch_package.h"
#include "engine/python/binding/native_box.h"
#include "engine/python/binding/package_types.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/paths.h"

namespace zubo::python {
namespace {

using PatchBox = NativeBox<package::PatchPackage>;

int InitPatch(PyObject* self, PyObject* args, PyObject*) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "|s", &path)) {
        return -1;
    }
    if (path == nullptr) {
        PyErr_SetString(PyExc_TypeError, "Invalid arg: need patch package file path!");
        return -1;
    }
    auto patch = std::make_unique<package::PatchPackage>();
    if (!patch->Open(common::MakeBackslashPath(path))) {
        PyErr_Format(PyExc_TypeError, "Invalid patch package file %s!", path);
        return -1;
    }
    PatchBox::Take(self, std::move(patch));
    return 0;
}

template <uint32_t (package::PatchPackage::*Size)() const>
PyObject* PatchSize(PyObject* self, PyObject*) {
    package::PatchPackage* patch = PatchBox::Get(self);
    return patch != nullptr ? FieldToScript((patch->*Size)()) : nullptr;
}

// A list of the converted items; null when one fails.
template <typename T, typename Convert>
PyObject* ListOf(const std::vector<T>& items, Convert convert) {
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(items.size()));
    for (size_t i = 0; list != nullptr && i < items.size(); ++i) {
        PyObject* item = convert(items[i]);
        if (item == nullptr) {
            Py_CLEAR(list);
            break;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
    }
    return list;
}

PyObject* PatchIndices(PyObject* self, PyObject*) {
    package::PatchPackage* patch = PatchBox::Get(self);
    if (patch == nullptr) {
        return nullptr;
    }
    std::vector<package::PatchPackage::Entry> entries;
    patch->GetAllIndices(entries);
    return ListOf(entries, [](const package::PatchPackage::Entry& e) {
        return Py_BuildValue("{s:N,s:N,s:N,s:N,s:N,s:i}", "id", FieldToScript(e.id), "offset", FieldToScript(e.offset),
                             "size", FieldToScript(e.storedLength), "orig_size", FieldToScript(e.originalLength),
                             "hash", FieldToScript(e.reserved), "fd", static_cast<int>(e.handle));
    });
}

PyObject* PatchNames(PyObject* self, PyObject*) {
    package::PatchPackage* patch = PatchBox::Get(self);
    if (patch == nullptr) {
        return nullptr;
    }
    std::vector<std::string> names;
    patch->GetSubFileNames(names);
    return ListOf(names, [](const std::string& name) { return BytesToScript(name.data(), name.size()); });
}

PyObject* PatchFds(PyObject* self, PyObject*) {
    package::PatchPackage* patch = PatchBox::Get(self);
    if (patch == nullptr) {
        return nullptr;
    }
    std::vector<int32_t> handles;
    patch->GetSubFileHandles(handles);
    return ListOf(handles, [](int32_t handle) { return PyInt_FromLong(handle); });
}

PyMethodDef g_methods[] = {
    {"get_total_size", PatchSize<&package::PatchPackage::GetTotalSize>, METH_NOARGS, nullptr},
    {"get_real_size", PatchSize<&package::PatchPackage::GetRealSize>, METH_NOARGS, nullptr},
    {"get_all_indices", PatchIndices, METH_NOARGS, nullptr},
    {"get_sub_file_names", PatchNames, METH_NOARGS, nullptr},
    {"get_sub_file_fds", PatchFds, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_type;

}  // namespace

PyTypeObject* PatchPackageType() {
    if (g_type.tp_name == nullptr) {
        InitTypeObject(g_type, "package.patchpackage", sizeof(PatchBox));
        PatchBox::FillSlots(g_type);
        g_type.tp_init = InitPatch;
        g_type.tp_methods = g_methods;
    }
    return &g_type;
}

}  // namespace zubo::python
