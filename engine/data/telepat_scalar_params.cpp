#include "engine/data/telepat_scalar_params.h"

#include <Python.h>
#include <google/protobuf/io/coded_stream.h>

#include <bit>
#include <cmath>
#include <string>

namespace telepat {

bool Str::Check(PyObject* value) {
    return PyString_CheckExact(value) && PyString_GET_SIZE(value) <= static_cast<Py_ssize_t>(kStringLimit);
}

bool Str::Serialize(CodedOutputStream& out, PyObject* value) {
    char* bytes = nullptr;
    Py_ssize_t size = 0;
    if (PyString_AsStringAndSize(value, &bytes, &size) < 0) {
        SetError("PyString_AsString return error");
        return false;
    }
    out.WriteVarint32(static_cast<uint32_t>(size));
    out.WriteRaw(bytes, static_cast<int>(size));
    return true;
}

PyObject* Str::ParseFromString(CodedInputStream& in) {
    uint32_t size = 0;
    if (!in.ReadVarint32(&size)) {
        SetError("ReadVarint32 in str error");
        return nullptr;
    }
    if (size > kStringLimit) {
        SetError("String size is exceed limit size=%d limit=%d", static_cast<int>(size),
                 static_cast<int>(kStringLimit));
        return nullptr;
    }
    // Bytes already in the stream's buffer become the str at once; others come through a copy.
    const void* direct = nullptr;
    int available = 0;
    if (in.GetDirectBufferPointer(&direct, &available) && static_cast<uint32_t>(available) >= size) {
        PyObject* text = PyString_FromStringAndSize(static_cast<const char*>(direct), static_cast<Py_ssize_t>(size));
        in.Skip(static_cast<int>(size));
        return text;
    }
    std::string bytes;
    if (!in.ReadString(&bytes, static_cast<int>(size))) {
        SetError("ReadString in str error");
        return nullptr;
    }
    return PyString_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
}

bool UInt32::Check(PyObject* value) { return PyInt_CheckExact(value) || PyLong_CheckExact(value); }

bool UInt32::Serialize(CodedOutputStream& out, PyObject* value) {
    int64_t number = 0;
    if (!ScriptInteger(value, number) || number < 0 || number > UINT32_MAX) {
        SetError("Uint type exceed limit limit=%u", UINT32_MAX);
        return false;
    }
    out.WriteVarint32(static_cast<uint32_t>(number));
    return true;
}

PyObject* UInt32::ParseFromString(CodedInputStream& in) {
    uint32_t number = 0;
    if (!in.ReadVarint32(&number)) {
        SetError("ReadVarint32 error in UInt");
        return nullptr;
    }
    if (number <= static_cast<uint32_t>(INT32_MAX)) {
        return PyInt_FromLong(static_cast<long>(number));
    }
    return PyLong_FromUnsignedLong(number);
}

bool Bool::Check(PyObject* value) { return PyBool_Check(value); }

bool Bool::Serialize(CodedOutputStream& out, PyObject* value) {
    if (value != Py_True && value != Py_False) {
        SetError("Wrong python boolean value.");
        return false;
    }
    const uint8_t byte = value == Py_True ? 1 : 0;
    out.WriteRaw(&byte, 1);
    return true;
}

PyObject* Bool::ParseFromString(CodedInputStream& in) {
    uint8_t byte = 0;
    if (!in.ReadRaw(&byte, 1)) {
        SetError("ReadRaw error in Bool.");
        return nullptr;
    }
    return PyBool_FromLong(byte != 0);
}

bool Float::Check(PyObject* value) { return IsScriptNumber(value); }

bool Float::Serialize(CodedOutputStream& out, PyObject* value) {
    const double number = ScriptNumber(value);
    if (std::fabs(number) > kFloatLimit) {
        SetError("Float exceeds the limit");
        return false;
    }
    out.WriteLittleEndian32(std::bit_cast<uint32_t>(static_cast<float>(number)));
    return true;
}

PyObject* Float::ParseFromString(CodedInputStream& in) {
    uint32_t bits = 0;
    if (!in.ReadLittleEndian32(&bits)) {
        SetError("ReadRaw error in Float.");
        return nullptr;
    }
    return PyFloat_FromDouble(std::bit_cast<float>(bits));
}

bool Double::Check(PyObject* value) { return IsScriptNumber(value); }

bool Double::Serialize(CodedOutputStream& out, PyObject* value) {
    out.WriteLittleEndian64(std::bit_cast<uint64_t>(ScriptNumber(value)));
    return true;
}

PyObject* Double::ParseFromString(CodedInputStream& in) {
    uint64_t bits = 0;
    if (!in.ReadLittleEndian64(&bits)) {
        SetError("ReadRaw error in Double.");
        return nullptr;
    }
    return PyFloat_FromDouble(std::bit_cast<double>(bits));
}

}  // namespace telepat
