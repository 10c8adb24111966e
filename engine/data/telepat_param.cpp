#include "engine/data/telepat_param.h"

#include <Python.h>
#include <google/protobuf/io/coded_stream.h>

#include <cmath>

namespace telepat {
namespace {

struct NamedCode {
    std::string_view name;
    int32_t code;
};

constexpr NamedCode kTypeNames[] = {
    {"Str", kStr},         {"ObjectId", kObjectId},       {"UInt32", kUInt32},         {"Bool", kBool},
    {"Float", kFloat},     {"Double", kDouble},           {"SInt32", kSInt32},         {"LowO", kLowO},
    {"HighO", kHighO},     {"MapPosition", kMapPosition}, {"NormalDict", kNormalDict}, {"List", kList},
    {"FixDict", kFixDict}, {"ConstString", kConstString}, {"Tuple", kTuple},
};

constexpr double kFloatTolerance = 1e-6;
constexpr double kDoubleTolerance = 1e-12;

}  // namespace

int32_t TypeCodeOf(std::string_view name) {
    for (const NamedCode& entry : kTypeNames) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    return kUnknownType;
}

bool IsScriptNumber(PyObject* value) { return PyFloat_CheckExact(value) || PyInt_CheckExact(value); }

double ScriptNumber(PyObject* value) {
    return PyFloat_CheckExact(value) ? PyFloat_AS_DOUBLE(value) : static_cast<double>(PyInt_AS_LONG(value));
}

bool ScriptInteger(PyObject* value, int64_t& out) {
    if (PyInt_Check(value)) {
        out = PyInt_AS_LONG(value);
        return true;
    }
    out = PyLong_AsLongLong(value);
    return !(out == -1 && PyErr_Occurred() != nullptr);
}

size_t BytesLeft(const CodedInputStream& in) {
    const int left = in.BytesUntilLimit();
    return static_cast<size_t>(left >= 0 ? left : in.BytesUntilTotalBytesLimit());
}

bool ParamDef::EqualsDefault(PyObject* value) const {
    if (!hasDefault) {
        return false;
    }
    switch (kind->TypeCode()) {
        case kUInt32: {
            // Out of range is never the default: the value must still fail its encoding.
            int64_t number = 0;
            if (!ScriptInteger(value, number)) {
                PyErr_Clear();
                return false;
            }
            return number >= 0 && number <= UINT32_MAX && static_cast<uint32_t>(number) == defaultValue.uint32;
        }
        case kSInt32:
            return PyInt_AS_LONG(value) == defaultValue.sint32;
        case kBool:
            return value == (defaultValue.boolean ? Py_True : Py_False);
        case kFloat:
        case kLowO:
        case kHighO:
            return std::fabs(ScriptNumber(value) - static_cast<double>(defaultValue.real32)) < kFloatTolerance;
        case kDouble:
            return std::fabs(ScriptNumber(value) - defaultValue.real64) < kDoubleTolerance;
        default:
            return false;
    }
}

PyObject* ParamDef::NewDefaultScriptValue() const {
    if (!hasDefault) {
        return nullptr;
    }
    switch (kind->TypeCode()) {
        case kUInt32:
            return PyLong_FromUnsignedLong(defaultValue.uint32);
        case kSInt32:
            return PyInt_FromLong(defaultValue.sint32);
        case kBool:
            return PyBool_FromLong(defaultValue.boolean);
        case kFloat:
        case kLowO:
        case kHighO:
            return PyFloat_FromDouble(defaultValue.real32);
        case kDouble:
            return PyFloat_FromDouble(defaultValue.real64);
        default:
            return nullptr;
    }
}

}  // namespace telepat
