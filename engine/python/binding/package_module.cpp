#include "engine/python/binding/package_module.h"

#include <Python.h>

#include <cstring>

#include "engine/filesystem/normalize_name.h"
#include "engine/filesystem/ppk_format.h"
#include "engine/python/binding/package_types.h"
#include "engine/python/script_module_table.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/hashing.h"

namespace zubo::python {
namespace {

uint32_t LittleEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

PyObject* VerifyIndex(PyObject*, PyObject* args) {
    const char* data = nullptr;
    int length = 0;
    if (!PyArg_ParseTuple(args, "s#", &data, &length)) {
        return nullptr;
    }
    if (length < 4) {
        Py_RETURN_FALSE;
    }
    const size_t body = static_cast<size_t>(length) - 4;
    const auto* tail = reinterpret_cast<const unsigned char*>(data) + body;
    return PyBool_FromLong(common::HashBuffer(data, body) == LittleEndian32(tail));
}

PyObject* Le32ToCpu(PyObject*, PyObject* args) {
    const char* data = nullptr;
    if (!PyArg_ParseTuple(args, "s", &data)) {
        return nullptr;
    }
    // Reading four bytes of a shorter string would read past it.
    if (std::strlen(data) < 4) {
        PyErr_SetString(PyExc_ValueError, "le32_to_cpu: 4 bytes are needed");
        return nullptr;
    }
    return PyInt_FromLong(static_cast<int32_t>(LittleEndian32(reinterpret_cast<const unsigned char*>(data))));
}

PyObject* StringIdToStr(PyObject*, PyObject* args) {
    int id = 0;
    if (!PyArg_ParseTuple(args, "i", &id)) {
        return nullptr;
    }
    const std::string text = filesystem::ppk::DataFileName(static_cast<uint32_t>(id));
    return BytesToScript(text.data(), text.size());
}

PyObject* PatchPackageSignature(PyObject*, PyObject*) {
    return PyInt_FromLong(
        static_cast<int32_t>(LittleEndian32(reinterpret_cast<const unsigned char*>(filesystem::ppk::kMagic))));
}

PyMethodDef g_packageFunctions[] = {
    {"verify_index", VerifyIndex, METH_VARARGS, nullptr},
    {"le32_to_cpu", Le32ToCpu, METH_VARARGS, nullptr},
    {"string_id_to_str", StringIdToStr, METH_VARARGS, nullptr},
    {"patch_package_signature", PatchPackageSignature, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

[[maybe_unused]] const bool g_packageInTable = RegisterScriptModule("package", InitPackageModule);

}  // namespace

PyObject* BytesToScript(const void* bytes, size_t size) {
    return PyString_FromStringAndSize(static_cast<const char*>(bytes), static_cast<Py_ssize_t>(size));
}

bool PackageName(const char* path, std::string& name) { return filesystem::NormalizeName(path, name); }

PyObject* FieldToScript(uint32_t value) { return PyInt_FromLong(static_cast<long>(value)); }

void InitPackageModule() {
    PyObject* module = Py_InitModule4("package", g_packageFunctions, "Module package.", nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    const struct {
        const char* name;
        PyTypeObject* type;
    } types[] = {{"zpkpackage", ZpkPackageType()},
                 {"zpkrawwriter", ZpkRawWriterType()},
                 {"patchpackage", PatchPackageType()},
                 {"zpkwriter", ZpkWriterType()},
                 {"zbzpk", ZbZpkType()}};
    for (const auto& entry : types) {
        if (!AddTypeToModule(module, entry.name, entry.type)) {
            return;
        }
    }
}

}  // namespace zubo::python
