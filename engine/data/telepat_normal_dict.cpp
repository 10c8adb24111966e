#include "engine/data/telepat_normal_dict.h"

#include <google/protobuf/io/coded_stream.h>

#include <string>

#include "engine/data/script_ref.h"

namespace telepat {
namespace {

struct Callables {
    ScriptRef encode;
    ScriptRef decode;
};

Callables& HeldCallables() {
    static Callables* callables = new Callables;  // outlives the interpreter's last use
    return *callables;
}

// Called on a reference of its own, so that the callable may unset itself meanwhile.
ScriptRef Call(const ScriptRef& callable, PyObject* argument) {
    ScriptRef held = ScriptRef::Borrowed(callable.Get());
    return ScriptRef(PyObject_CallFunctionObjArgs(held.Get(), argument, nullptr));
}

}  // namespace

void SetNormalDictCallables(PyObject* encode, PyObject* decode) {
    Callables& callables = HeldCallables();
    callables.encode = ScriptRef::Borrowed(encode);
    callables.decode = ScriptRef::Borrowed(decode);
}

bool NormalDict::Check(PyObject* value) { return PyDict_Check(value); }

bool NormalDict::Serialize(CodedOutputStream& out, PyObject* value) {
    const Callables& callables = HeldCallables();
    if (!callables.encode) {
        SetError("Haven't specified normal dict encode python function.");
        return false;
    }
    ScriptRef text = Call(callables.encode, value);
    if (!text) {
        SetError("Traceback in normdict_encode_py_callback.");
        return false;
    }
    if (!PyString_CheckExact(text.Get())) {
        SetError("Normdict_encode_py_callback dose not return a string value.");
        return false;
    }
    const Py_ssize_t size = PyString_GET_SIZE(text.Get());
    if (size > static_cast<Py_ssize_t>(kStringLimit)) {
        SetError("Size of normal dict is exceed limit. size=%d limit=%d", static_cast<int>(size),
                 static_cast<int>(kStringLimit));
        return false;
    }
    out.WriteVarint32(static_cast<uint32_t>(size));
    out.WriteRaw(PyString_AS_STRING(text.Get()), static_cast<int>(size));
    return true;
}

PyObject* NormalDict::ParseFromString(CodedInputStream& in) {
    const Callables& callables = HeldCallables();
    if (!callables.decode) {
        SetError("Haven't specified normal dict decode python function.");
        return nullptr;
    }
    uint32_t size = 0;
    if (!in.ReadVarint32(&size)) {
        SetError("ReadVarint32 error in normdict.");
        return nullptr;
    }
    // A length beyond the bytes present fails before anything is reserved for it.
    std::string bytes;
    if (size > BytesLeft(in) || !in.ReadString(&bytes, static_cast<int>(size))) {
        SetError("ReadString error in normdict.");
        return nullptr;
    }
    ScriptRef text(PyString_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size())));
    if (!text) {
        SetError("PyString_FromStringAndSize return null in normdict.");
        return nullptr;
    }
    ScriptRef dict = Call(callables.decode, text.Get());
    if (!dict) {
        return nullptr;
    }
    if (!PyDict_CheckExact(dict.Get())) {
        SetError("Normdict_decode_py_callback dose not return a dict.");
        return nullptr;
    }
    return dict.Release();
}

}  // namespace telepat
