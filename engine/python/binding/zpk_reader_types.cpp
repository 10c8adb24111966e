// package.zpkpackage (the package tool's reader) and package.zbzpk (the file system's reader).
#include <Python.h>

#include <vector>

#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_zpk.h"
#include "engine/filesystem/zubo_package.h"
#include "engine/python/binding/native_box.h"
#include "engine/python/binding/package_types.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/byte_buffer.h"
#include "engine/utils/hashing.h"
#include "engine/utils/paths.h"

namespace zubo::python {
namespace {

using PackageBox = NativeBox<package::ZuboPackage>;
using ZbZpkBox = NativeBox<filesystem::ZBZpk>;

int InitPackage(PyObject* self, PyObject* args, PyObject*) {
    const char* path = nullptr;
    char fromAssets = 0;
    const char* index = nullptr;
    int indexLength = 0;
    if (!PyArg_ParseTuple(args, "|sbs#", &path, &fromAssets, &index, &indexLength)) {
        return -1;
    }
    if (path == nullptr) {
        PyErr_SetString(PyExc_TypeError, "Invalid arg: need zpk file path!");
        return -1;
    }
    auto package = std::make_unique<package::ZuboPackage>();
    const std::string normalised = common::MakeBackslashPath(path);
    if (index == nullptr) {
        if (!package->Open(normalised)) {
            PyErr_Format(PyExc_TypeError, "LoadHeader: Invalid zpk file %s!", path);
            return -1;
        }
    } else if (!package->OpenWithIndex(normalised, index, static_cast<uint32_t>(indexLength))) {
        PyErr_Format(PyExc_TypeError, "LoadWithIndices: Invalid zpk file %s!", path);
        return -1;
    }
    PackageBox::Take(self, std::move(package));
    return 0;
}

template <bool (package::ZuboPackage::*Read)(const std::string&, common::ByteBuffer&)>
PyObject* PackageRead(PyObject* self, PyObject* args) {
    package::ZuboPackage* package = PackageBox::Get(self);
    const char* path = nullptr;
    if (package == nullptr || !PyArg_ParseTuple(args, "|s", &path)) {
        return nullptr;
    }
    std::string name;
    common::ByteBuffer content;
    if (path == nullptr || !PackageName(path, name) || !(package->*Read)(name, content)) {
        Py_RETURN_NONE;
    }
    return BytesToScript(content.data(), content.size());
}

PyObject* PackageIndices(PyObject* self, PyObject*) {
    package::ZuboPackage* package = PackageBox::Get(self);
    if (package == nullptr) {
        return nullptr;
    }
    std::vector<filesystem::zpk::IndexEntry> entries;
    package->GetAllIndices(entries);
    PyObject* list = PyList_New(0);
    for (size_t i = 0; list != nullptr && i < entries.size(); ++i) {
        const filesystem::zpk::IndexEntry& e = entries[i];
        PyObject* entry =
            Py_BuildValue("{s:N,s:N,s:N,s:N,s:N,s:N,s:N}", "id", FieldToScript(e.id), "offset", FieldToScript(e.offset),
                          "compress_size", FieldToScript(e.storedLength), "uncompress_size",
                          FieldToScript(e.originalLength), "compress_hash", FieldToScript(e.storedHash),
                          "uncompress_hash", FieldToScript(e.reserved), "reserved", FieldToScript(e.flags));
        if (entry == nullptr || PyList_Append(list, entry) < 0) {
            Py_XDECREF(entry);
            Py_CLEAR(list);
            break;
        }
        Py_DECREF(entry);
    }
    return list;
}

PyMethodDef g_packageMethods[] = {
    {"get_file", PackageRead<&package::ZuboPackage::ReadFile>, METH_VARARGS, nullptr},
    {"get_raw_file", PackageRead<&package::ZuboPackage::ReadRawFile>, METH_VARARGS, nullptr},
    {"get_all_indices", PackageIndices, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

int InitZbZpk(PyObject* self, PyObject* args, PyObject*) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return -1;
    }
    std::shared_ptr<filesystem::ZBRealFileOpener> opener = filesystem::FindOpener("sys");
    std::shared_ptr<filesystem::ZBRealFile> file =
        opener != nullptr ? opener->Open(std::string(path) + ".zpk") : nullptr;
    if (file == nullptr) {
        PyErr_Format(PyExc_TypeError, "Invalid zpk file %s!", path);
        return -1;
    }
    auto reader = std::make_unique<filesystem::ZBZpk>();
    // A file that is no package leaves the reader without entries.
    reader->Load(file);
    ZbZpkBox::Take(self, std::move(reader));
    return 0;
}

// The decompressed content of an opened entry, or None.
PyObject* FileContent(const std::shared_ptr<filesystem::ZBFile>& file) {
    if (file == nullptr) {
        Py_RETURN_NONE;
    }
    return BytesToScript(file->GetBuffer(), file->GetSize());
}

PyObject* RawContent(filesystem::ZBZpk* reader, const filesystem::zpk::IndexEntry* entry) {
    // The index is the file's word: it must not make us allocate or read beyond the file.
    const std::shared_ptr<filesystem::ZBRealFile>& file = reader->GetRealFile();
    if (entry == nullptr || file == nullptr || uint64_t{entry->offset} + entry->storedLength > file->GetSize()) {
        Py_RETURN_NONE;
    }
    std::vector<uint8_t> bytes(entry->storedLength);
    if (!reader->ReadRaw(bytes.data(), entry->offset, entry->storedLength)) {
        Py_RETURN_NONE;
    }
    return BytesToScript(bytes.data(), bytes.size());
}

PyObject* ZbZpkGetFile(PyObject* self, PyObject* args) {
    filesystem::ZBZpk* reader = ZbZpkBox::Get(self);
    const char* path = nullptr;
    if (reader == nullptr || !PyArg_ParseTuple(args, "|s", &path)) {
        return nullptr;
    }
    std::string name;
    std::shared_ptr<filesystem::ZBFile> file;
    if (path != nullptr && PackageName(path, name)) {
        reader->Open(file, name, false);
    }
    return FileContent(file);
}

PyObject* ZbZpkGetRawFile(PyObject* self, PyObject* args) {
    filesystem::ZBZpk* reader = ZbZpkBox::Get(self);
    const char* path = nullptr;
    if (reader == nullptr || !PyArg_ParseTuple(args, "|s", &path)) {
        return nullptr;
    }
    std::string name;
    if (path == nullptr || !PackageName(path, name)) {
        Py_RETURN_NONE;
    }
    return RawContent(reader, reader->FindEntry(common::HashString(name.c_str())));
}

PyObject* ZbZpkRawById(PyObject* self, PyObject* args) {
    filesystem::ZBZpk* reader = ZbZpkBox::Get(self);
    unsigned int id = 0;
    if (reader == nullptr || !PyArg_ParseTuple(args, "I", &id)) {
        return nullptr;
    }
    return RawContent(reader, reader->FindEntry(id));
}

PyObject* ZbZpkLoadById(PyObject* self, PyObject* args) {
    filesystem::ZBZpk* reader = ZbZpkBox::Get(self);
    unsigned int id = 0;
    if (reader == nullptr || !PyArg_ParseTuple(args, "I", &id)) {
        return nullptr;
    }
    std::shared_ptr<filesystem::ZBFile> file;
    reader->OpenById(file, id, false);
    return FileContent(file);
}

PyObject* FieldList(const std::vector<uint32_t>& values) {
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(values.size()));
    for (size_t i = 0; list != nullptr && i < values.size(); ++i) {
        PyObject* item = FieldToScript(values[i]);
        if (item == nullptr) {
            Py_CLEAR(list);
            break;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
    }
    return list;
}

PyObject* ZbZpkVersions(PyObject* self, PyObject*) {
    filesystem::ZBZpk* reader = ZbZpkBox::Get(self);
    if (reader == nullptr) {
        return nullptr;
    }
    std::vector<uint32_t> versions;
    reader->GetVersion(versions);
    return FieldList(versions);
}

PyObject* ZbZpkIds(PyObject* self, PyObject*) {
    filesystem::ZBZpk* reader = ZbZpkBox::Get(self);
    if (reader == nullptr) {
        return nullptr;
    }
    std::vector<uint32_t> ids;
    reader->GetIds(ids);
    return FieldList(ids);
}

PyObject* ZbZpkIndexById(PyObject* self, PyObject* args) {
    filesystem::ZBZpk* reader = ZbZpkBox::Get(self);
    unsigned int id = 0;
    if (reader == nullptr || !PyArg_ParseTuple(args, "I", &id)) {
        return nullptr;
    }
    const filesystem::zpk::IndexEntry* e = reader->FindEntry(id);
    if (e == nullptr) {
        Py_RETURN_NONE;
    }
    return FieldList({e->offset, e->storedLength, e->originalLength, e->storedHash, e->reserved, e->flags});
}

PyMethodDef g_zbZpkMethods[] = {
    {"get_file", ZbZpkGetFile, METH_VARARGS, nullptr},
    {"get_raw_file", ZbZpkGetRawFile, METH_VARARGS, nullptr},
    {"get_raw_file_by_id", ZbZpkRawById, METH_VARARGS, nullptr},
    {"load_file_by_indice", ZbZpkLoadById, METH_VARARGS, nullptr},
    {"get_header_version", ZbZpkVersions, METH_VARARGS, nullptr},
    {"get_indice_vector", ZbZpkIds, METH_NOARGS, nullptr},
    {"get_file_index_info_by_id", ZbZpkIndexById, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_packageType;
PyTypeObject g_zbZpkType;

}  // namespace

PyTypeObject* ZpkPackageType() {
    if (g_packageType.tp_name == nullptr) {
        InitTypeObject(g_packageType, "package.zpkpackage", sizeof(PackageBox));
        PackageBox::FillSlots(g_packageType);
        g_packageType.tp_init = InitPackage;
        g_packageType.tp_methods = g_packageMethods;
    }
    return &g_packageType;
}

PyTypeObject* ZbZpkType() {
    if (g_zbZpkType.tp_name == nullptr) {
        InitTypeObject(g_zbZpkType, "package.zbzpk", sizeof(ZbZpkBox));
        ZbZpkBox::FillSlots(g_zbZpkType);
        g_zbZpkType.tp_init = InitZbZpk;
        g_zbZpkType.tp_methods = g_zbZpkMethods;
    }
    return &g_zbZpkType;
}

}  // namespace zubo::python
