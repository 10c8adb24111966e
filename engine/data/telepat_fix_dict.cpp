#include "engine/data/telepat_fix_dict.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <utility>

#include "engine/data/script_ref.h"

namespace telepat {
namespace {

constexpr size_t kMaxFields = 255;

// Names are whole byte strings (JSON keys may hold zero bytes); null when none can be made.
PyObject* NewKey(const std::string& name) {
    return PyString_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
}

bool StoreField(PyObject* dict, const std::string& name, PyObject* value) {
    ScriptRef key(NewKey(name));
    return key && PyDict_SetItem(dict, key.Get(), value) == 0;
}

}  // namespace

bool FixDict::Init(std::vector<std::unique_ptr<ParamDef>> fields) {
    if (fields.size() > kMaxFields) {
        return false;
    }
    for (auto& field : fields) {
        if (!byName_.emplace(field->name, field.get()).second) {
            return false;
        }
        field->fieldIndex = static_cast<uint16_t>(fields_.size());
        SetDepth(std::max(Depth(), field->kind->Depth() + 1));
        fields_.push_back(std::move(field));
    }
    return true;
}

bool FixDict::Check(PyObject* value) { return PyDict_Check(value); }

bool FixDict::Serialize(CodedOutputStream& out, PyObject* value) {
    // Values are held while they are written: a field's encoding may run script code that
    // changes the dictionary.
    std::vector<std::pair<const ParamDef*, ScriptRef>> present;
    for (const auto& field : fields_) {
        ScriptRef key(NewKey(field->name));
        if (!key) {
            SetError("Get attr_name in FixDict error. attr_name=%s", field->name.c_str());
            return false;
        }
        ScriptRef entry = ScriptRef::Borrowed(PyDict_GetItem(value, key.Get()));
        if (!entry) {
            if (field->hasDefault) {
                continue;
            }
            SetError("Cannot find non-default in FixDict. Attribute=%s", field->name.c_str());
            return false;
        }
        if (!field->kind->Check(entry.Get())) {
            SetError("Type of fixData attribute=%s is wrong", field->name.c_str());
            return false;
        }
        present.emplace_back(field.get(), std::move(entry));
    }
    const auto count = static_cast<uint8_t>(present.size());
    out.WriteRaw(&count, 1);
    for (const auto& [field, entry] : present) {
        const auto index = static_cast<uint8_t>(field->fieldIndex);
        out.WriteRaw(&index, 1);
        if (!field->kind->Serialize(out, entry.Get())) {
            SetErrorText(field->kind->GetError());
            return false;
        }
    }
    return true;
}

PyObject* FixDict::ParseFromString(CodedInputStream& in) {
    uint8_t count = 0;
    if (!in.ReadRaw(&count, 1)) {
        SetError("FixDict::ParseFromString read item_num error. inst_name=%s", Name().c_str());
        return nullptr;
    }
    ScriptRef dict(PyDict_New());
    if (!dict) {
        SetError("FixDict::ParseFromString create py dict error. inst_name=%s", Name().c_str());
        return nullptr;
    }
    std::vector<bool> seen(fields_.size(), false);
    for (int item = 0; item < count; ++item) {
        uint8_t index = 0;
        if (!in.ReadRaw(&index, 1)) {
            SetError("Read item_idx error. inst_name=%s", Name().c_str());
            return nullptr;
        }
        if (index >= fields_.size()) {
            SetError("Cannot find fixdict obj. inst_name=%s idx=%d", Name().c_str(), index);
            return nullptr;
        }
        const ParamDef& field = *fields_[index];
        ScriptRef fieldValue(field.kind->ParseFromString(in));
        if (!fieldValue) {
            return nullptr;
        }
        if (!StoreField(dict.Get(), field.name, fieldValue.Get())) {
            SetError("PyDict_SetItemString error. inst_name=%s param_name=%s", Name().c_str(), field.name.c_str());
            return nullptr;
        }
        seen[index] = true;
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (seen[i]) {
            continue;
        }
        ScriptRef fallback(fields_[i]->NewDefaultScriptValue());
        if (!fallback || !StoreField(dict.Get(), fields_[i]->name, fallback.Get())) {
            return nullptr;
        }
    }
    return dict.Release();
}

}  // namespace telepat
