#pragma once

#include "engine/data/telepat_param.h"

namespace telepat {

// The 12 bytes of a bson ObjectId. The script class is imported when the kind is made; without
// it every encoding and decoding of the kind fails.
class ObjectId : public Param {
public:
    ObjectId();
    ~ObjectId() override;
    bool Check(PyObject* value) override;
    bool Serialize(CodedOutputStream& out, PyObject* value) override;
    PyObject* ParseFromString(CodedInputStream& in) override;
    size_t MinimumSize() const override { return kSize; }

    static constexpr int kSize = 12;

private:
    PyObject* class_ = nullptr;
};

}  // namespace telepat
