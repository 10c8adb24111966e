#include "engine/data/telepat_const_string.h"

#include <Python.h>
#include <google/protobuf/io/coded_stream.h>

#include <cstring>

namespace telepat {
namespace {

constexpr size_t kMaxStrings = 255;

}  // namespace

bool ConstString::Init(const std::vector<std::string>& strings) {
    if (strings.size() > kMaxStrings) {
        return false;
    }
    for (const std::string& text : strings) {
        if (!indices_.emplace(text, static_cast<uint8_t>(strings_.size())).second) {
            return false;
        }
        strings_.push_back(text);
    }
    return true;
}

bool ConstString::Check(PyObject* value) { return PyString_CheckExact(value); }

bool ConstString::Serialize(CodedOutputStream& out, PyObject* value) {
    // The table is searched with the text up to its first zero byte.
    const char* text = PyString_AS_STRING(value);
    const auto found = indices_.find(std::string_view(text, std::strlen(text)));
    if (found == indices_.end()) {
        SetError("Cannot find str=%s in ConstString", text);
        return false;
    }
    out.WriteRaw(&found->second, 1);
    return true;
}

PyObject* ConstString::ParseFromString(CodedInputStream& in) {
    uint8_t index = 0;
    if (!in.ReadRaw(&index, 1)) {
        SetError("Read const string error inst_name=%s", Name().c_str());
        return nullptr;
    }
    if (index >= strings_.size()) {
        SetError("Cannot find const string idx=%d inst_name=%s", index, Name().c_str());
        return nullptr;
    }
    const std::string& text = strings_[index];
    PyObject* value = PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    if (value == nullptr) {
        SetError("PyString_FromString return null in const string attr_name=%s inst_name=%s", text.c_str(),
                 Name().c_str());
    }
    return value;
}

}  // namespace telepat
