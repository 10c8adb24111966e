#include "engine/data/telepat_module.h"

#include <new>
#include <string>

#include "engine/data/script_ref.h"
#include "engine/data/telepat_codec.h"
#include "engine/python/script_module_table.h"

namespace telepat {
namespace {

constexpr int kModuleApiVersion = 1013;

struct NamedConstant {
    const char* name;
    long value;
};

constexpr NamedConstant kMessageTypes[] = {
    {"MT_Default", 1}, {"MT_UnitCmd", 2}, {"MT_AOICtrl", 3}, {"MT_BFCtrl", 4},
    {"MT_UnitReq", 5}, {"MT_AOIReq", 6},  {"MT_BFReq", 7},
};

PyObject* RaiseCodecError(const char* format) {
    // A script exception raised while the codec ran is the one the caller sees.
    if (PyErr_Occurred() == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, FormatErrorText(format, Codec::Instance().GetError().c_str()).c_str());
    }
    return nullptr;
}

PyObject* LoadDefs(PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 2 || !PyString_Check(PyTuple_GET_ITEM(args, 0)) ||
        !PyString_Check(PyTuple_GET_ITEM(args, 1))) {
        PyErr_SetString(PyExc_TypeError, "invalid parameters, must specify type and method definations");
        return nullptr;
    }
    PyObject* types = PyTuple_GET_ITEM(args, 0);
    PyObject* messages = PyTuple_GET_ITEM(args, 1);
    if (!Codec::Instance().LoadDefs({PyString_AS_STRING(types), static_cast<size_t>(PyString_GET_SIZE(types))},
                                    {PyString_AS_STRING(messages), static_cast<size_t>(PyString_GET_SIZE(messages))})) {
        return RaiseCodecError("Init module by definations failed: [%s]");
    }
    Py_RETURN_NONE;
}

PyObject* UnloadDefs(PyObject*) {
    Codec::Instance().UnloadDefs();
    Py_RETURN_NONE;
}

PyObject* EncodeMessage(PyObject* args) {
    std::string bytes;
    if (!Codec::Instance().Encode(args, bytes)) {
        return RaiseCodecError("Encode msg failed: %s");
    }
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    return PyString_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
}

PyObject* DecodeMessage(PyObject* args) {
    const char* name = nullptr;
    PyObject* data = nullptr;
    if (!PyArg_ParseTuple(args, "sO", &name, &data)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "decode_message need one string argument");
        return nullptr;
    }
    if (!PyString_CheckExact(data)) {
        PyErr_SetString(PyExc_TypeError, "decode_message only argument must be string");
        return nullptr;
    }
    ScriptRef values(
        Codec::Instance().Decode(name, {PyString_AS_STRING(data), static_cast<size_t>(PyString_GET_SIZE(data))}));
    if (!values) {
        return RaiseCodecError("Decode msg failed err=%s");
    }
    return PyErr_Occurred() != nullptr ? nullptr : values.Release();
}

PyObject* HasMessage(PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "get_message_type need message name as argument");
        return nullptr;
    }
    return PyBool_FromLong(Codec::Instance().HasMessage(name));
}

PyObject* DumpMessageDefs(PyObject*) { return Codec::Instance().DumpMessageDefs(); }

// No C++ exception may reach the interpreter.
template <PyObject* (*Body)(PyObject*)>
PyObject* Guarded(PyObject*, PyObject* args) {
    try {
        return Body(args);
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

PyMethodDef g_functions[] = {
    {"load_defs", Guarded<LoadDefs>, METH_VARARGS, "Load define files."},
    {"unload_defs", Guarded<UnloadDefs>, METH_NOARGS, "Unload define files."},
    {"encode_message", Guarded<EncodeMessage>, METH_VARARGS, "Encode message."},
    {"decode_message", Guarded<DecodeMessage>, METH_VARARGS, "Decode message."},
    {"has_message", Guarded<HasMessage>, METH_VARARGS, "Has message."},
    {"dump_message_defs", Guarded<DumpMessageDefs>, METH_NOARGS, "Dump all message defines."},
    {nullptr, nullptr, 0, nullptr},
};

[[maybe_unused]] const bool g_inTable = zubo::python::RegisterScriptModule("telepat", inittelepat);

}  // namespace
}  // namespace telepat

extern "C" void inittelepat() {
    PyObject* module = Py_InitModule4("telepat", telepat::g_functions, nullptr, nullptr, telepat::kModuleApiVersion);
    if (module == nullptr) {
        return;
    }
    for (const telepat::NamedConstant& constant : telepat::kMessageTypes) {
        if (PyModule_AddIntConstant(module, constant.name, constant.value) < 0) {
            return;
        }
    }
}
