#include "engine/data/telepat_sequence_params.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <limits>

#include "engine/data/script_ref.h"
#include "engine/data/telepat_scalar_params.h"

namespace telepat {
namespace {

// Elements that take no bytes (empty tuples) cannot be held to the bytes left.
constexpr size_t kMaxSizelessElements = 65536;

// Lists of SInt32, the common kind, call it directly rather than through the table per element.
SInt32* AsSInt32(Param* kind) { return kind->TypeCode() == kSInt32 ? static_cast<SInt32*>(kind) : nullptr; }

template <typename T>
T SaturatingAdd(T a, T b) {
    T sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<T>::max() : sum;
}

}  // namespace

bool List::Check(PyObject* value) { return PySequence_Check(value) != 0; }

bool List::Serialize(CodedOutputStream& out, PyObject* value) {
    const Py_ssize_t count = PySequence_Size(value);
    if (count < 0 || count > static_cast<Py_ssize_t>(UINT32_MAX)) {
        SetError("Cannot take the length of List. name=%s", Name().c_str());
        return false;
    }
    out.WriteVarint32(static_cast<uint32_t>(count));
    // Items are fetched one by one: a sequence that shrinks meanwhile fails here. A list or tuple
    // lends its items directly, each held while it is written.
    const bool direct = PyList_CheckExact(value) || PyTuple_CheckExact(value);
    SInt32* ints = AsSInt32(element_);
    // Checking and writing an int runs no script code, so the list cannot change under the loop
    // and its items need no references of their own.
    if (direct && ints != nullptr) {
        PyObject* const* items = PySequence_Fast_ITEMS(value);
        for (Py_ssize_t i = 0; i < count; ++i) {
            if (!ints->Check(items[i])) {
                SetError("Check elem type for List failed. name=%s idx=%d", Name().c_str(), static_cast<int>(i));
                return false;
            }
            ints->Serialize(out, items[i]);
        }
        return true;
    }
    for (Py_ssize_t i = 0; i < count; ++i) {
        ScriptRef item = direct && i < Py_SIZE(value) ? ScriptRef::Borrowed(PySequence_Fast_GET_ITEM(value, i))
                                                      : ScriptRef(PySequence_GetItem(value, i));
        if (!item || !(ints != nullptr ? ints->Check(item.Get()) : element_->Check(item.Get()))) {
            SetError("Check elem type for List failed. name=%s idx=%d", Name().c_str(), static_cast<int>(i));
            return false;
        }
        if (!(ints != nullptr ? ints->Serialize(out, item.Get()) : element_->Serialize(out, item.Get()))) {
            SetError("Serialize list elem failed. name=%s idx=%d", Name().c_str(), static_cast<int>(i));
            return false;
        }
    }
    return true;
}

PyObject* List::ParseFromString(CodedInputStream& in) {
    uint32_t count = 0;
    if (!in.ReadVarint32(&count)) {
        SetError("ReadVarint32 error in List. name=%s", Name().c_str());
        return nullptr;
    }
    const size_t minimum = element_->MinimumSize();
    if (minimum > 0 ? count > BytesLeft(in) / minimum : count > kMaxSizelessElements / element_->SizelessValues()) {
        SetError("List count exceeds the bytes left. name=%s count=%u", Name().c_str(), count);
        return nullptr;
    }
    ScriptRef list(PyList_New(count));
    if (!list) {
        SetError("PyList_New error in List len=%d name=%s.", static_cast<int>(count), Name().c_str());
        return nullptr;
    }
    SInt32* ints = AsSInt32(element_);
    for (uint32_t i = 0; i < count; ++i) {
        PyObject* item = ints != nullptr ? ints->ParseFromString(in) : element_->ParseFromString(in);
        if (item == nullptr) {
            return nullptr;
        }
        PyList_SET_ITEM(list.Get(), i, item);
    }
    return list.Release();
}

Tuple::Tuple(std::string name, std::vector<Param*> elements)
    : Param(kTuple, std::move(name)), elements_(std::move(elements)) {
    uint32_t depth = 0;
    for (const Param* element : elements_) {
        depth = std::max(depth, element->Depth());
        minimumSize_ = SaturatingAdd(minimumSize_, element->MinimumSize());
        sizelessValues_ = SaturatingAdd(sizelessValues_, element->SizelessValues());
    }
    SetDepth(depth + 1);
}

bool Tuple::Check(PyObject* value) {
    return PySequence_Check(value) && PySequence_Size(value) == static_cast<Py_ssize_t>(elements_.size());
}

bool Tuple::Serialize(CodedOutputStream& out, PyObject* value) {
    for (size_t i = 0; i < elements_.size(); ++i) {
        ScriptRef item(PySequence_GetItem(value, static_cast<Py_ssize_t>(i)));
        if (!item || !elements_[i]->Check(item.Get())) {
            SetError("Check elem type for Tuple(name=%s) failed. idx=%d", Name().c_str(), static_cast<int>(i));
            return false;
        }
        if (!elements_[i]->Serialize(out, item.Get())) {
            SetError("Serialize list elem failed. name=%s idx=%d", Name().c_str(), static_cast<int>(i));
            return false;
        }
    }
    return true;
}

PyObject* Tuple::ParseFromString(CodedInputStream& in) {
    ScriptRef tuple(PyTuple_New(static_cast<Py_ssize_t>(elements_.size())));
    if (!tuple) {
        SetError("PyTuple_New error in Tuple name=%s.", Name().c_str());
        return nullptr;
    }
    for (size_t i = 0; i < elements_.size(); ++i) {
        PyObject* item = elements_[i]->ParseFromString(in);
        if (item == nullptr) {
            return nullptr;
        }
        PyTuple_SET_ITEM(tuple.Get(), static_cast<Py_ssize_t>(i), item);
    }
    return tuple.Release();
}

}  // namespace telepat
