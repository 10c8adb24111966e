#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/telepat_param.h"

namespace telepat {

// One message definition: up to eight typed parameters, led on the wire by a mask byte of the
// parameters left out for equalling their defaults (when any parameter has a default).
class Message : public TelepatBase {
public:
    static constexpr size_t kMaxParams = 8;

    explicit Message(std::string name) : name_(std::move(name)) {}

    // False when the message already has kMaxParams parameters.
    bool AddParam(std::unique_ptr<ParamDef> param);

    // One argument per parameter, from the tuple's item `first` on; false with the error text set.
    bool Encode(std::string& output, PyObject* args, size_t first);
    // A new list with one value per parameter, or null with the error text set.
    PyObject* Decode(CodedInputStream& in);

    const std::string& Name() const { return name_; }
    int32_t FrequencyClass() const { return frequencyClass_; }
    uint16_t Index() const { return index_; }
    void SetIndex(uint16_t index) { index_ = index; }
    size_t ParamCount() const { return params_.size(); }

private:
    bool Write(CodedOutputStream& out, PyObject* args, size_t first);

    std::string name_;
    int32_t frequencyClass_ = 0;
    uint16_t index_ = 65535;
    size_t defaultCount_ = 0;
    std::vector<std::unique_ptr<ParamDef>> params_;
};

}  // namespace telepat
