#pragma once

#include "engine/data/telepat_param.h"

namespace telepat {

// An angle quantised into one byte: 255 steps over a full turn.
class LowO : public Param {
public:
    LowO() : LowO(kLowO) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 1; }

protected:
    explicit LowO(int32_t typeCode) : Param(typeCode) {}
};

// An angle quantised into 16 bits: 65535 steps over a full turn.
class HighO : public LowO {
public:
    HighO() : LowO(kHighO) {}
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 2; }
};

// A map coordinate: tenths within ±3275, whole numbers (16-bit wrap) behind an escape beyond.
class MapPosition : public Param {
public:
    MapPosition() : Param(kMapPosition) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 2; }
};

// The step index of an angle among `steps` steps over a full turn; 0 for a value that is no
// finite number.
uint32_t QuantiseAngle(double value, uint32_t steps);

}  // namespace telepat
