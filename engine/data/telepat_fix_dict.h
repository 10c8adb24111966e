#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/data/telepat_param.h"

namespace telepat {

// A dictionary with named, typed fields, sent as a count and (field index, value) items.
class FixDict : public Param {
public:
    explicit FixDict(std::string name) : Param(kFixDict, std::move(name)) {}
    // Takes the fields in order, each getting its position as field index; false beyond 255
    // fields or for a name given twice.
    bool Init(std::vector<std::unique_ptr<ParamDef>> fields);

    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 1; }

private:
    std::vector<std::unique_ptr<ParamDef>> fields_;  // position == field index
    std::map<std::string, ParamDef*> byName_;
};

}  // namespace telepat
