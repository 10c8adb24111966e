#include "engine/data/telepat_object_id.h"

#include <google/protobuf/io/coded_stream.h>

#include "engine/data/script_ref.h"

namespace telepat {
namespace {

constexpr const char* kIdAttribute = "_ObjectId__id";

}  // namespace

ObjectId::ObjectId() : Param(kObjectId) {
    ScriptRef module(PyImport_ImportModule("bson.objectid"));
    if (module) {
        class_ = PyObject_GetAttrString(module.Get(), "ObjectId");
    }
    if (class_ == nullptr) {
        PyErr_Clear();
    }
}

ObjectId::~ObjectId() { Py_XDECREF(class_); }

bool ObjectId::Check(PyObject* value) { return PyObject_HasAttrString(value, kIdAttribute) != 0; }

bool ObjectId::Serialize(CodedOutputStream& out, PyObject* value) {
    if (class_ == nullptr) {
        SetError("Cannot import ObjectId python type from bson moudle");
        return false;
    }
    ScriptRef id(PyObject_GetAttrString(value, kIdAttribute));
    if (!id || !PyString_Check(id.Get())) {
        PyErr_Clear();
        SetError("Need ObjectId type");
        return false;
    }
    if (PyString_GET_SIZE(id.Get()) != kSize) {
        SetError("Wrong ObjectId size=%d right_size=%d", static_cast<int>(PyString_GET_SIZE(id.Get())), kSize);
        return false;
    }
    out.WriteRaw(PyString_AS_STRING(id.Get()), kSize);
    return true;
}

PyObject* ObjectId::ParseFromString(CodedInputStream& in) {
    if (class_ == nullptr) {
        SetError("Cannot import ObjectId python type from bson moudle in parse");
        return nullptr;
    }
    char bytes[kSize];
    if (!in.ReadRaw(bytes, kSize)) {
        SetError("ReadRaw error in parse ObjectId");
        return nullptr;
    }
    ScriptRef id(PyString_FromStringAndSize(bytes, kSize));
    return id ? PyObject_CallFunctionObjArgs(class_, id.Get(), nullptr) : nullptr;
}

}  // namespace telepat
