#include "engine/data/bindict_module.h"

#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/data/bindict_decode_cache.h"
#include "engine/data/bindict_string_pool.h"
#include "engine/data/bindict_tree_builder.h"
#include "engine/data/bindict_type.h"
#include "engine/utils/byte_cursor.h"
#include "engine/python/script_module_table.h"

namespace zubo::data::bindict {
namespace {

constexpr uint32_t kParsedStructLength = 64;

void AppendU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>(value >> shift & 0xFF));
    }
}

PyObject* Build(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    unsigned int maxStructLength = 0;
    if (!PyArg_ParseTuple(args, "OI:build", &object, &maxStructLength)) {
        return nullptr;
    }
    TreeBuilder builder(maxStructLength);
    if (!builder.BuildFromObject(object)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_RuntimeError, "failed to build node tree!");
        return nullptr;
    }
    builder.RunPasses();
    std::string buffer;
    if (!builder.Serialize(buffer)) {
        PyErr_SetString(PyExc_RuntimeError, "failed to serialize node tree!");
        return nullptr;
    }
    return PyString_FromStringAndSize(buffer.data(), static_cast<Py_ssize_t>(buffer.size()));
}

PyObject* Parse(PyObject*, PyObject* args) {
    const char* buffer = nullptr;
    Py_ssize_t size = 0;
    if (!PyArg_ParseTuple(args, "s#:parse", &buffer, &size)) {
        return nullptr;
    }
    TreeBuilder builder(kParsedStructLength);
    if (!builder.BuildFromBuffer(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(size))) {
        PyErr_SetString(PyExc_RuntimeError, "failed to build node tree!");
        return nullptr;
    }
    Py_RETURN_TRUE;
}

PyObject* DumpStats(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_NotImplementedError, "dump_stats in release build is not supported!");
    return nullptr;
}

// The replacement of every string of the pool: str_map's value when the string is a key.
bool ReplacementStrings(const StringPool& pool, PyObject* map, std::string& data, std::string& offsets) {
    for (uint32_t i = 0; i < pool.Count(); ++i) {
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        pool.String(i, bytes, size);
        PyObject* original =
            PyString_FromStringAndSize(reinterpret_cast<const char*>(bytes), static_cast<Py_ssize_t>(size));
        if (original == nullptr) {
            return false;
        }
        PyObject* replacement = PyDict_GetItem(map, original);
        if (replacement != nullptr && !PyString_Check(replacement)) {
            Py_DECREF(original);
            PyErr_SetString(PyExc_TypeError, "an str is required");
            return false;
        }
        PyObject* chosen = replacement != nullptr ? replacement : original;
        if (data.size() > UINT32_MAX) {
            Py_DECREF(original);
            PyErr_SetString(PyExc_RuntimeError, "failed to write new_offset!");
            return false;
        }
        AppendU32(offsets, static_cast<uint32_t>(data.size()));
        data.append(PyString_AS_STRING(chosen), static_cast<size_t>(PyString_GET_SIZE(chosen)));
        Py_DECREF(original);
    }
    if (data.size() > UINT32_MAX) {
        PyErr_SetString(PyExc_RuntimeError, "failed to write final new_offset!");
        return false;
    }
    AppendU32(offsets, static_cast<uint32_t>(data.size()));
    return true;
}

PyObject* GenerateStringPool(PyObject*, PyObject* args) {
    const char* buffer = nullptr;
    Py_ssize_t size = 0;
    PyObject* map = nullptr;
    if (!PyArg_ParseTuple(args, "s#O!:generate_string_pool", &buffer, &size, &PyDict_Type, &map)) {
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer);
    uint32_t count = 0;
    common::ByteCursor header(bytes, static_cast<size_t>(size));
    if (!header.ReadU32LE(count)) {
        PyErr_SetString(PyExc_RuntimeError, "failed to decode string pool info!");
        return nullptr;
    }
    StringPool pool;
    if (!pool.Read(bytes, static_cast<size_t>(size))) {
        PyErr_SetString(PyExc_ValueError, "wrong string pool length!");
        return nullptr;
    }
    std::string out;
    std::string data;
    AppendU32(out, pool.Count());
    if (!ReplacementStrings(pool, map, data, out)) {
        return nullptr;
    }
    out += data;
    return PyString_FromStringAndSize(out.data(), static_cast<Py_ssize_t>(out.size()));
}

PyMethodDef g_functions[] = {
    {"build", Build, METH_VARARGS, "build(obj, max_struct_len) -> str"},
    {"parse", Parse, METH_VARARGS, "parse(bindict_buf)"},
    {"dump_stats", DumpStats, METH_VARARGS, "dump_stats(need_call_stack)"},
    {"generate_string_pool", GenerateStringPool, METH_VARARGS, "generate_string_pool(bindict_buf, str_map) -> str"},
    {nullptr, nullptr, 0, nullptr},
};

[[maybe_unused]] const bool g_inTable = python::RegisterScriptModule("bindict", InitBinDictModule);

}  // namespace

void InitBinDictModule() {
    PyTypeObject* type = BinDictType();
    if (PyType_Ready(type) < 0) {
        return;
    }
    PyObject* module = Py_InitModule3("bindict", g_functions, "bindict.");
    if (module == nullptr) {
        return;
    }
    Py_INCREF(type);
    if (PyModule_AddObject(module, "bindict", reinterpret_cast<PyObject*>(type)) < 0 ||
        PyModule_AddIntConstant(module, "STRATEGY_CONTINOUS_MISS", DecodeCache::kContinuousMiss) < 0 ||
        PyModule_AddIntConstant(module, "STRATEGY_ALL_MISS", DecodeCache::kAllMiss) < 0) {
        return;
    }
    PyModule_AddIntConstant(module, "STRATEGY_MISS_RATE", DecodeCache::kMissRate);
}

}  // namespace zubo::data::bindict
