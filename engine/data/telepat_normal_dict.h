#pragma once

#include "engine/data/telepat_param.h"

namespace telepat {

// A free dictionary that script callables turn into a byte string and back.
class NormalDict : public Param {
public:
    NormalDict() : Param(kNormalDict) {}
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 1; }
};

// The module's encode callable (dict -> str) and decode callable (str -> dict); null unsets one.
// No script function reaches this: native code (tests among it) sets them.
void SetNormalDictCallables(PyObject* encode, PyObject* decode);

}  // namespace telepat
