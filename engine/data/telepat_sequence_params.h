#pragma once

#include <vector>

#include "engine/data/telepat_param.h"

namespace telepat {

// Any sequence: a varint count, then the elements by one element kind.
class List : public Param {
public:
    List(std::string name, Param* element) : Param(kList, std::move(name)), element_(element) {
        SetDepth(element->Depth() + 1);
    }
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 1; }

private:
    Param* element_;  // owned by the type set
};

// A sequence of fixed length whose elements each have their own kind; no count on the wire.
class Tuple : public Param {
public:
    // The sizes are worked out here, once: elements shared along many paths are not walked again.
    Tuple(std::string name, std::vector<Param*> elements);
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return minimumSize_; }
    uint64_t SizelessValues() const override { return sizelessValues_; }

private:
    std::vector<Param*> elements_;  // owned by the type set
    size_t minimumSize_ = 0;
    // Saturates rather than wraps.
    uint64_t sizelessValues_ = 1;
};

}  // namespace telepat
