#include "engine/data/telepat_codec.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <climits>

#include "engine/data/script_ref.h"
#include "engine/data/telepat_definitions.h"
#include "engine/data/telepat_message.h"

namespace telepat {
namespace {

constexpr int kTotalBytesLimit = 64 << 20;

}  // namespace

Codec& Codec::Instance() {
    static Codec* codec = new Codec;  // script objects it holds must not outlive the interpreter
    return *codec;
}

bool Codec::LoadDefs(std::string_view typesText, std::string_view messagesText) {
    definitions_.reset();
    std::string error;
    std::shared_ptr<Definitions> loaded = LoadDefinitions(typesText, messagesText, error);
    if (!loaded) {
        SetErrorText(error);
        return false;
    }
    definitions_ = std::move(loaded);
    return true;
}

void Codec::UnloadDefs() { definitions_.reset(); }

bool Codec::HasMessage(const std::string& name) const {
    return definitions_ && definitions_->messages.Find(name) != nullptr;
}

bool Codec::Encode(PyObject* args, std::string& output) {
    if (PyTuple_GET_SIZE(args) == 0) {
        SetError("At least need one argument for Encode");
        return false;
    }
    PyObject* name = PyTuple_GET_ITEM(args, 0);
    if (!PyString_CheckExact(name)) {
        SetError("First argument must be string");
        return false;
    }
    const std::string_view messageName(PyString_AS_STRING(name), static_cast<size_t>(PyString_GET_SIZE(name)));
    const std::shared_ptr<Definitions> held = definitions_;
    Message* message = held ? held->messages.Find(messageName) : nullptr;
    if (message == nullptr) {
        SetError("Cannot find method with name=%s", std::string(messageName).c_str());
        return false;
    }
    if (!message->Encode(output, args, 1)) {
        SetErrorText(message->GetError());
        return false;
    }
    return true;
}

PyObject* Codec::Decode(std::string_view name, std::string_view data) {
    const std::shared_ptr<Definitions> held = definitions_;
    Message* message = held ? held->messages.Find(name) : nullptr;
    if (message == nullptr) {
        SetError("Cannot find message name=%s", std::string(name).c_str());
        return nullptr;
    }
    // Read in place: a stream over a copy cost more than the whole message.
    const int size = static_cast<int>(std::min<size_t>(data.size(), INT_MAX));
    google::protobuf::io::CodedInputStream in(reinterpret_cast<const uint8_t*>(data.data()), size);
    in.SetTotalBytesLimit(kTotalBytesLimit);
    // Known to end where the data ends, the stream bounds counts and lengths read from it.
    in.PushLimit(size);
    PyObject* values = message->Decode(in);
    if (values == nullptr) {
        SetError("Parse message param error: %s", message->GetError().c_str());
    }
    return values;
}

PyObject* Codec::DumpMessageDefs() {
    ScriptRef pairs(PyList_New(0));
    const std::shared_ptr<Definitions> held = definitions_;
    if (!pairs || !held) {
        return pairs.Release();
    }
    MessageSet& messages = held->messages;
    for (uint16_t index = 0; index < messages.Count(); ++index) {
        const Message* message = messages.AtIndex(index);
        if (message == nullptr) {
            messages.SetError("Cannot find msg with indx=%d", index);
            return nullptr;
        }
        ScriptRef pair(Py_BuildValue("(s#i)", message->Name().data(), static_cast<int>(message->Name().size()),
                                     static_cast<int>(index)));
        if (!pair || PyList_Append(pairs.Get(), pair.Get()) < 0) {
            messages.SetError("Append to list error");
            return nullptr;
        }
    }
    return pairs.Release();
}

}  // namespace telepat
