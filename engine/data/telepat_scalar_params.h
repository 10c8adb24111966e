#pragma once

#include <Python.h>
#include <google/protobuf/io/coded_stream.h>

#include <cstdint>
#include <limits>

#include "engine/data/telepat_param.h"

namespace telepat {

// The largest magnitude a float field (and a float default) holds.
inline constexpr double kFloatLimit = std::numeric_limits<float>::max();

// A byte string of at most kStringLimit bytes behind its varint length.
class Str : public Param {
public:
    Str() : Param(kStr) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 1; }
};

class UInt32 : public Param {
public:
    UInt32() : Param(kUInt32) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 1; }
};

// ZigZag varint. Defined here: lists of ints, the common list, call them directly, inlined.
class SInt32 final : public Param {
public:
    SInt32() : Param(kSInt32) {}
    // An int is 64 bits wide here: values beyond 32 bits are refused, never cut.
    bool Check(PyObject* value) override {
        if (!PyInt_CheckExact(value)) {
            return false;
        }
        const long number = PyInt_AS_LONG(value);
        return number >= INT32_MIN && number <= INT32_MAX;
    }
    bool Serialize(CodedOutputStream& out, PyObject* value) override {
        const auto number = static_cast<int32_t>(PyInt_AS_LONG(value));
        out.WriteVarint32((static_cast<uint32_t>(number) << 1) ^ static_cast<uint32_t>(number >> 31));
        return true;
    }
    PyObject* ParseFromString(CodedInputStream& in) override {
        uint32_t zigzag = 0;
        if (!in.ReadVarint32(&zigzag)) {
            SetError("ReadVarint32 error in Int.");
            return nullptr;
        }
        return PyInt_FromLong(static_cast<int32_t>((zigzag >> 1) ^ (0u - (zigzag & 1u))));
    }
    size_t MinimumSize() const override { return 1; }
};

class Bool : public Param {
public:
    Bool() : Param(kBool) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 1; }
};

class Float : public Param {
public:
    Float() : Param(kFloat) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 4; }
};

class Double : public Param {
public:
    Double() : Param(kDouble) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 8; }
};

}  // namespace telepat
