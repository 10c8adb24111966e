#include "engine/data/telepat_message.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <string>

#include "engine/data/script_ref.h"

namespace telepat {
namespace {

// The argument's repr for an error text; empty when a script exception is already pending or
// repr raises (that exception is then the one the caller sees).
std::string ReprText(PyObject* value) {
    if (PyErr_Occurred() != nullptr) {
        return {};
    }
    ScriptRef repr(PyObject_Repr(value));
    return repr && PyString_Check(repr.Get()) ? std::string(PyString_AS_STRING(repr.Get())) : std::string();
}

}  // namespace

bool Message::AddParam(std::unique_ptr<ParamDef> param) {
    if (params_.size() >= kMaxParams) {
        return false;
    }
    defaultCount_ += param->hasDefault ? 1 : 0;
    params_.push_back(std::move(param));
    return true;
}

bool Message::Encode(std::string& output, PyObject* args, size_t first) {
    // Most messages fit a block on the stack, written without growing a string; a longer one is
    // written again into a string that grows. Writing runs no script code, so both give the same.
    constexpr int kStackBlock = 1024;
    uint8_t block[kStackBlock];
    bool written = false;
    bool fitted = false;
    int size = 0;
    {
        google::protobuf::io::ArrayOutputStream stream(block, kStackBlock);
        google::protobuf::io::CodedOutputStream out(&stream);
        written = Write(out, args, first);
        fitted = !out.HadError();
        size = static_cast<int>(out.ByteCount());
    }
    if (!written) {
        return false;
    }
    if (fitted) {
        output.assign(reinterpret_cast<const char*>(block), static_cast<size_t>(size));
        return true;
    }
    std::string bytes;
    {
        google::protobuf::io::StringOutputStream stream(&bytes);
        google::protobuf::io::CodedOutputStream out(&stream);
        written = Write(out, args, first);
    }
    if (written) {
        output = std::move(bytes);
    }
    return written;
}

bool Message::Write(CodedOutputStream& out, PyObject* args, size_t first) {
    const Py_ssize_t given = PyTuple_GET_SIZE(args) - static_cast<Py_ssize_t>(first);
    if (given != static_cast<Py_ssize_t>(params_.size())) {
        SetError("Number of argument is wrong param msg=%s arg_need=%d arg_give=%d", name_.c_str(),
                 static_cast<int>(params_.size()), static_cast<int>(given));
        return false;
    }
    for (size_t i = 0; i < params_.size(); ++i) {
        PyObject* arg = PyTuple_GET_ITEM(args, static_cast<Py_ssize_t>(first + i));
        if (!params_[i]->kind->Check(arg)) {
            SetError("Python arg type check failed msg=%s, arg_seq=%d, arg_type=%d, elem=%s", name_.c_str(),
                     static_cast<int>(i), params_[i]->kind->TypeCode(), ReprText(arg).c_str());
            return false;
        }
    }
    uint8_t mask = 0;
    if (defaultCount_ > 0) {
        for (size_t i = 0; i < params_.size(); ++i) {
            if (params_[i]->EqualsDefault(PyTuple_GET_ITEM(args, static_cast<Py_ssize_t>(first + i)))) {
                mask |= static_cast<uint8_t>(1u << i);
            }
        }
        out.WriteRaw(&mask, 1);
    }
    for (size_t i = 0; i < params_.size(); ++i) {
        if ((mask & (1u << i)) != 0) {
            continue;
        }
        if (!params_[i]->kind->Serialize(out, PyTuple_GET_ITEM(args, static_cast<Py_ssize_t>(first + i)))) {
            SetErrorText(params_[i]->kind->GetError());
            return false;
        }
    }
    return true;
}

PyObject* Message::Decode(CodedInputStream& in) {
    uint8_t mask = 0;
    if (defaultCount_ > 0 && !in.ReadRaw(&mask, 1)) {
        SetError("Read default tag error, [%s]", name_.c_str());
        return nullptr;
    }
    ScriptRef list(PyList_New(static_cast<Py_ssize_t>(params_.size())));
    if (!list) {
        SetError("PyList_New return null, [%s]", name_.c_str());
        return nullptr;
    }
    for (size_t i = 0; i < params_.size(); ++i) {
        const ParamDef& param = *params_[i];
        PyObject* value = nullptr;
        if ((mask & (1u << i)) != 0) {
            value = param.NewDefaultScriptValue();
            if (value == nullptr) {
                SetError("Get python default param error msg=%s param=%s", name_.c_str(), param.name.c_str());
                return nullptr;
            }
        } else {
            value = param.kind->ParseFromString(in);
            if (value == nullptr) {
                SetError("Get param error msg=%s err=%s", name_.c_str(), param.kind->GetError().c_str());
                return nullptr;
            }
        }
        PyList_SET_ITEM(list.Get(), static_cast<Py_ssize_t>(i), value);
    }
    return list.Release();
}

}  // namespace telepat
