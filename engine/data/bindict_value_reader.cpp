#include "engine/data/bindict_value_reader.h"

#include <unordered_set>

#include "engine/data/bindict_decode_cache.h"
#include "engine/data/bindict_format.h"
#include "engine/utils/byte_cursor.h"
#include "engine/data/tagged_dict.h"

namespace zubo::data::bindict {
namespace {

bool SmallInt(int64_t value) { return value > INT32_MIN && value < INT32_MAX; }

PyObject* Integer(int64_t value) {
    return SmallInt(value) ? PyInt_FromLong(static_cast<long>(value)) : PyLong_FromLongLong(value);
}

// Replaces the dict with a tagged dictionary of its entries.
PyObject* Tagged(PyObject* dict) {
    PyObject* tagged = NewTaggedDict(dict);
    Py_DECREF(dict);
    return tagged;
}

// Owns a new reference until released, so early returns drop it.
class Owned {
public:
    explicit Owned(PyObject* object) : object_(object) {}
    ~Owned() { Py_XDECREF(object_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    PyObject* get() const { return object_; }
    PyObject* release() {
        PyObject* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    PyObject* object_;
};

}  // namespace

struct ValueReader::Call {
    explicit Call(size_t bodySize) : emptyAllowance(kEmptyElementsBase + kEmptyElementsPerByte * bodySize) {}
    ~Call() {
        for (auto& entry : decoded) {
            Py_DECREF(entry.second);
        }
    }
    std::unordered_map<size_t, PyObject*> decoded;
    std::unordered_set<size_t> open;  // containers being decoded: meeting one again is a cycle
    uint32_t depth = 0;
    uint64_t emptyAllowance;
    size_t rootOffset = SIZE_MAX;
};

ValueReader::ValueReader(const uint8_t* body, size_t bodySize, DecodeCache* cache)
    : body_(body), bodySize_(bodySize), cache_(cache) {}

ValueReader::~ValueReader() { DropDefinitions(); }

void ValueReader::SetPool(const StringPool& pool) {
    pool_ = &pool;
    DropDefinitions();
}

void ValueReader::DropDefinitions() {
    for (auto& entry : definitions_) {
        for (StructField& field : entry.second.fields) {
            Py_DECREF(field.name);
        }
    }
    definitions_.clear();
}

PyObject* ValueReader::Decode(size_t position, int typeByte, size_t* end) {
    Call call(bodySize_);
    ByteCursor cursor(body_, bodySize_);
    uint8_t stored = 0;
    if (!cursor.SeekTo(position) || (typeByte < 0 && !cursor.ReadU8(stored))) {
        return nullptr;
    }
    PyObject* value = nullptr;
    if (typeByte < 0 && IsContainerKind(KindOf(stored))) {
        // Only the root container is stored in place.
        call.rootOffset = position;
        value = Container(call, position);
    } else {
        value = Value(call, cursor, typeByte < 0 ? stored : typeByte);
    }
    if (value != nullptr && end != nullptr) {
        *end = cursor.Position();
    }
    return value;
}

PyObject* ValueReader::DecodeRootTable(const RootTable& root, const std::vector<bool>& deleted) {
    Call call(bodySize_);
    Owned dict(PyDict_New());
    ByteCursor table(body_, bodySize_);
    if (dict.get() == nullptr || !table.SeekTo(root.tableOffset)) {
        return nullptr;
    }
    for (uint32_t i = 0; i < root.count; ++i) {
        uint32_t hash = 0;
        uint32_t offset = 0;
        if (!table.ReadU32LE(hash) || !table.ReadU32LE(offset)) {
            return nullptr;
        }
        if (offset == 0 || (i < deleted.size() && deleted[i])) {
            continue;
        }
        ByteCursor entry(body_, bodySize_);
        if (!entry.SeekTo(offset)) {
            return nullptr;
        }
        Owned key(Value(call, entry, TypeOrRead(root.keyType)));
        Owned value(key.get() != nullptr ? Value(call, entry, TypeOrRead(root.valueType)) : nullptr);
        if (value.get() == nullptr || PyDict_SetItem(dict.get(), key.get(), value.get()) < 0) {
            return nullptr;
        }
    }
    return dict.release();
}

PyObject* ValueReader::Value(Call& call, ByteCursor& cursor, int typeByte) {
    uint8_t type = 0;
    if (typeByte >= 0) {
        type = static_cast<uint8_t>(typeByte);
    } else if (!cursor.ReadU8(type)) {
        return nullptr;
    }
    const uint8_t kind = KindOf(type);
    if (type == kReferenceByte) {
        uint64_t offset = 0;
        return cursor.ReadVarint(offset) ? Referenced(call, offset) : nullptr;
    }
    if (IsContainerKind(kind)) {
        return nullptr;  // containers inside others are always references
    }
    if (kind == kNone && type == kNone && typeByte >= 0 && !ChargeEmpty(call, 1)) {
        return nullptr;
    }
    return Scalar(cursor, type);
}

PyObject* ValueReader::Scalar(ByteCursor& cursor, uint8_t type) {
    uint64_t raw = 0;
    switch (type) {
        case kInteger:
            return cursor.ReadVarint(raw) ? Integer(static_cast<int64_t>(raw)) : nullptr;
        case kInteger | kNegativeFlag:
            return cursor.ReadVarint(raw) ? Integer(static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1))
                                          : nullptr;
        case kFloat | kSingleFlag: {
            float single = 0;
            return cursor.ReadF32LE(single) ? PyFloat_FromDouble(single) : nullptr;
        }
        case kFloat | kDoubleFlag: {
            double value = 0;
            return cursor.ReadF64LE(value) ? PyFloat_FromDouble(value) : nullptr;
        }
        case kBoolean: {
            uint8_t flag = 0;
            return cursor.ReadU8(flag) ? PyBool_FromLong(flag != 0) : nullptr;
        }
        case kNone:
            Py_RETURN_NONE;
        case kString:
            return cursor.ReadVarint(raw) ? String(raw) : nullptr;
        default:
            return nullptr;
    }
}

PyObject* ValueReader::String(uint64_t index) {
    if (pool_ == nullptr || index >= pool_->Count()) {
        return nullptr;
    }
    const int64_t cacheKey = ~static_cast<int64_t>(index);
    if (cache_ != nullptr) {
        if (PyObject* cached = cache_->Find(cacheKey)) {
            return cached;
        }
    }
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!pool_->String(static_cast<uint32_t>(index), bytes, size)) {
        return nullptr;
    }
    PyObject* text = PyString_FromStringAndSize(reinterpret_cast<const char*>(bytes), static_cast<Py_ssize_t>(size));
    if (text != nullptr && cache_ != nullptr) {
        cache_->Store(cacheKey, text);
    }
    return text;
}

PyObject* ValueReader::Referenced(Call& call, uint64_t offset) {
    if (offset >= bodySize_) {
        return nullptr;
    }
    if (cache_ != nullptr) {
        if (PyObject* cached = cache_->Find(static_cast<int64_t>(offset))) {
            return cached;
        }
    }
    PyObject* value = Container(call, static_cast<size_t>(offset));
    if (value != nullptr && cache_ != nullptr) {
        cache_->Store(static_cast<int64_t>(offset), value);
    }
    return value;
}

PyObject* ValueReader::Container(Call& call, size_t offset) {
    const auto done = call.decoded.find(offset);
    if (done != call.decoded.end()) {
        Py_INCREF(done->second);
        return done->second;
    }
    if (call.depth >= kMaxNesting || !call.open.insert(offset).second) {
        return nullptr;
    }
    ++call.depth;
    ByteCursor cursor(body_, bodySize_);
    uint8_t type = 0;
    PyObject* value = nullptr;
    if (cursor.SeekTo(offset) && cursor.ReadU8(type)) {
        const uint8_t flags = FlagsOf(type);
        switch (KindOf(type)) {
            case kMap:
                value = (flags & kStructFlag) != 0 ? StructMap(call, cursor, flags)
                                                   : PlainMap(call, cursor, flags, offset == call.rootOffset);
                break;
            case kArray:
            case kSet:
                value = Sequence(call, cursor, KindOf(type), flags);
                break;
            default:
                break;
        }
    }
    --call.depth;
    call.open.erase(offset);
    if (value != nullptr) {
        Py_INCREF(value);
        call.decoded.emplace(offset, value);
    }
    return value;
}

bool ValueReader::ChargeEmpty(Call& call, uint64_t n) const {
    if (n > call.emptyAllowance) {
        return false;
    }
    call.emptyAllowance -= n;
    return true;
}

bool ValueReader::Fits(const ByteCursor& cursor, uint64_t count, uint8_t elementType) const {
    // Every element takes at least one byte unless its common type is None.
    return elementType == kNone || count <= cursor.Remaining();
}

PyObject* ValueReader::PlainMap(Call& call, ByteCursor& cursor, uint8_t flags, bool root) {
    uint8_t keyType = 0;
    uint8_t valueType = 0;
    uint64_t count = 0;
    if (((flags & kKeyTypeFlag) != 0 && !cursor.ReadU8(keyType)) ||
        ((flags & kValueTypeFlag) != 0 && !cursor.ReadU8(valueType)) || !cursor.ReadVarint(count)) {
        return nullptr;
    }
    const uint8_t* table = nullptr;
    const bool tagged = (flags & kTableOrTaggedFlag) != 0 && !root;
    if ((flags & kTableOrTaggedFlag) != 0 && root &&
        (count > cursor.Remaining() / kHashEntryBytes || !cursor.ReadView(count * kHashEntryBytes, table))) {
        return nullptr;
    }
    const bool emptyEntries = keyType == kNone && valueType == kNone;
    if ((emptyEntries && !ChargeEmpty(call, count)) || (!emptyEntries && count > cursor.Remaining())) {
        return nullptr;
    }
    Owned dict(PyDict_New());
    if (dict.get() == nullptr) {
        return nullptr;
    }
    for (uint64_t i = 0; i < count; ++i) {
        Owned key(Value(call, cursor, TypeOrRead(keyType)));
        Owned value(key.get() != nullptr ? Value(call, cursor, TypeOrRead(valueType)) : nullptr);
        if (value.get() == nullptr || PyDict_SetItem(dict.get(), key.get(), value.get()) < 0) {
            return nullptr;
        }
    }
    return tagged ? Tagged(dict.release()) : dict.release();
}

PyObject* ValueReader::StructMap(Call& call, ByteCursor& cursor, uint8_t flags) {
    uint64_t definitionOffset = 0;
    if (!cursor.ReadVarint(definitionOffset)) {
        return nullptr;
    }
    const StructDef* definition = Definition(definitionOffset);
    if (definition == nullptr) {
        return nullptr;
    }
    const uint8_t* mask = nullptr;
    if (definition->maskBytes > 0) {
        uint64_t maskOffset = 0;
        if ((flags & kSharedMaskFlag) != 0) {
            ByteCursor shared(body_, bodySize_);
            if (!cursor.ReadVarint(maskOffset) || maskOffset > bodySize_ || !shared.SeekTo(maskOffset) ||
                !shared.ReadView(definition->maskBytes, mask)) {
                return nullptr;
            }
        } else if (!cursor.ReadView(definition->maskBytes, mask)) {
            return nullptr;
        }
    }
    Owned dict(PyDict_New());
    if (dict.get() == nullptr) {
        return nullptr;
    }
    size_t optionalIndex = 0;
    for (const StructField& field : definition->fields) {
        if (field.optional) {
            const size_t bit = optionalIndex++;
            if ((mask[bit / 8] >> (bit % 8) & 1) == 0) {
                continue;
            }
        }
        Owned value(Value(call, cursor, field.type));
        if (value.get() == nullptr || PyDict_SetItem(dict.get(), field.name, value.get()) < 0) {
            return nullptr;
        }
    }
    return (flags & kStructTaggedFlag) != 0 ? Tagged(dict.release()) : dict.release();
}

PyObject* ValueReader::Sequence(Call& call, ByteCursor& cursor, uint8_t kind, uint8_t flags) {
    uint8_t elementType = 0;
    uint64_t count = 0;
    if (((flags & kElementTypeFlag) != 0 && !cursor.ReadU8(elementType)) || !cursor.ReadVarint(count)) {
        return nullptr;
    }
    const size_t entryBytes = kind == kSet ? kHashEntryBytes : kArrayEntryBytes;
    const uint8_t* table = nullptr;
    if ((flags & kElementTableFlag) != 0 &&
        (count > cursor.Remaining() / entryBytes || !cursor.ReadView(count * entryBytes, table))) {
        return nullptr;
    }
    if ((elementType == kNone && !ChargeEmpty(call, count)) ||
        (table == nullptr && !Fits(cursor, count, elementType))) {
        return nullptr;
    }
    const int given = TypeOrRead(elementType);
    Owned items(PyTuple_New(static_cast<Py_ssize_t>(count)));
    for (uint64_t i = 0; items.get() != nullptr && i < count; ++i) {
        PyObject* item = nullptr;
        if (table != nullptr) {
            ByteCursor at(body_, bodySize_);
            ByteCursor entry(table + i * entryBytes, entryBytes);
            uint32_t offset = 0;
            if (kind == kSet) {
                entry.ReadU32LE(offset);
            }
            if (entry.ReadU32LE(offset) && at.SeekTo(offset)) {
                item = Value(call, at, given);
            }
        } else {
            item = Value(call, cursor, given);
        }
        if (item == nullptr) {
            return nullptr;
        }
        PyTuple_SET_ITEM(items.get(), static_cast<Py_ssize_t>(i), item);
    }
    if (items.get() == nullptr) {
        return nullptr;
    }
    if (kind == kArray) {
        return (flags & kListOrFrozenFlag) != 0 ? PySequence_List(items.get()) : items.release();
    }
    return (flags & kListOrFrozenFlag) != 0 ? PyFrozenSet_New(items.get()) : PySet_New(items.get());
}

const ValueReader::StructDef* ValueReader::Definition(uint64_t offset) {
    const auto known = definitions_.find(offset);
    if (known != definitions_.end()) {
        return &known->second;
    }
    ByteCursor cursor(body_, bodySize_);
    uint64_t fieldCount = 0;
    uint64_t optionalCount = 0;
    if (pool_ == nullptr || offset > bodySize_ || !cursor.SeekTo(offset) || !cursor.ReadVarint(fieldCount) ||
        !cursor.ReadVarint(optionalCount) || optionalCount > fieldCount || fieldCount > cursor.Remaining() / 2) {
        return nullptr;
    }
    StructDef definition;
    definition.maskBytes = (optionalCount + 7) / 8;
    definition.fields.reserve(fieldCount);
    bool valid = true;
    for (uint64_t i = 0; i < fieldCount && valid; ++i) {
        uint64_t nameIndex = 0;
        uint8_t type = 0;
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        valid = cursor.ReadVarint(nameIndex) && cursor.ReadU8(type) && nameIndex < pool_->Count() &&
                pool_->String(static_cast<uint32_t>(nameIndex), bytes, size);
        if (valid) {
            PyObject* name =
                PyString_FromStringAndSize(reinterpret_cast<const char*>(bytes), static_cast<Py_ssize_t>(size));
            valid = name != nullptr;
            if (valid) {
                definition.fields.push_back({name, type, i < optionalCount});
            }
        }
    }
    if (!valid) {
        for (StructField& field : definition.fields) {
            Py_DECREF(field.name);
        }
        return nullptr;
    }
    return &definitions_.emplace(offset, std::move(definition)).first->second;
}

}  // namespace zubo::data::bindict
