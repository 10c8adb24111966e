#pragma once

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

// ZigZag varint.
class SInt32 final : public Param {
public:
    SInt32() : Param(kSInt32) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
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
