#pragma once

#include <map>
#include <vector>

#include "engine/data/telepat_param.h"

namespace telepat {

// One of up to 255 fixed strings, sent as its index byte.
class ConstString : public Param {
public:
    explicit ConstString(std::string name) : Param(kConstString, std::move(name)) {}
    // False when the table would hold more than 255 strings or one twice.
    bool Init(const std::vector<std::string>& strings);

    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return 1; }

private:
    std::map<std::string, uint8_t, std::less<>> indices_;
    std::vector<std::string> strings_;
};

}  // namespace telepat
