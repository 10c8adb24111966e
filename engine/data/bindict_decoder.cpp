/*
 * Gives dict-like access to a serialized map held in a Python string, decoding a key or value only
 * when it is needed. Open must succeed first: it finds the string pool and the body behind it, and
 * notes whether the root has a hash table to search. The buffer is left unchanged; assignments go
 * into an overrides dict that is consulted before the table, and deletions are flags kept beside
 * it. Two counters track how both change the length.
 */
#include "engine/data/bindict_decoder.h"

#include "engine/data/bindict_format.h"
#include "engine/data/bindict_key_hash.h"
#include "engine/utils/byte_cursor.h"
#include "engine/data/key_error.h"

namespace zubo::data::bindict {
namespace {

// The override of a key, borrowed; null when there is none or the key cannot be a dict key.
PyObject* OverrideOf(PyObject* overrides, PyObject* key) {
    if (overrides == nullptr) {
        return nullptr;
    }
    // An unhashable key cannot be in the dict, so its error is dropped here and the table search
    // decides the outcome.
    if (PyObject_Hash(key) == -1) {
        PyErr_Clear();
        return nullptr;
    }
    return PyDict_GetItem(overrides, key);
}

}  // namespace

Decoder::Decoder(PyObject* buffer) : buffer_(buffer) { Py_INCREF(buffer_); }

Decoder::~Decoder() {
    Py_CLEAR(overrides_);
    // The reader was given a pointer to cache_, so it goes before the cache is emptied; buffer_
    // goes last because body_ points into its bytes.
    reader_.reset();
    cache_.Clear();
    Py_CLEAR(replacementPool_);
    Py_CLEAR(buffer_);
}

bool Decoder::Open() {
    const auto* data = reinterpret_cast<const uint8_t*>(PyString_AS_STRING(buffer_));
    const auto size = static_cast<size_t>(PyString_GET_SIZE(buffer_));
    if (!pool_.Read(data, size, StringPool::Check::kOnUse)) {
        PyErr_SetString(PyExc_RuntimeError, "failed to deserialize string pool info!");
        return false;
    }
    body_ = data + pool_.ByteSize();
    bodySize_ = size - pool_.ByteSize();
    reader_ = std::make_unique<ValueReader>(body_, bodySize_, &cache_);
    reader_->SetPool(pool_);
    common::ByteCursor cursor(body_, bodySize_);
    if (!cursor.ReadU32LE(rootOffset_)) {
        PyErr_SetString(PyExc_RuntimeError, "failed to read root_offset!");
        return false;
    }
    uint8_t type = 0;
    uint64_t count = 0;
    if (!cursor.SeekTo(rootOffset_) || !cursor.ReadU8(type) || KindOf(type) != kMap ||
        (FlagsOf(type) & (kStructFlag | kTableOrTaggedFlag)) != kTableOrTaggedFlag) {
        // Still a success: a root of another kind cannot be searched by key, but DecodeAll reads
        // it whole from rootOffset_.
        return true;
    }
    lazy_ = ((type & kKeyTypeFlag) == 0 || cursor.ReadU8(root_.keyType)) &&
            ((type & kValueTypeFlag) == 0 || cursor.ReadU8(root_.valueType)) && cursor.ReadVarint(count) &&
            count <= cursor.Remaining() / kHashEntryBytes;
    root_.count = static_cast<uint32_t>(count);
    root_.tableOffset = cursor.Position();
    return true;
}

PyObject* Decoder::DecodeAll() {
    PyObject* value = lazy_ ? reader_->DecodeRootTable(root_, deleted_) : reader_->Decode(rootOffset_, kReadTypeByte);
    if (value == nullptr) {
        PyErr_Clear();
        PyErr_SetString(PyExc_RuntimeError, "failed to deserialize the root value!");
        return nullptr;
    }
    // Merged last, so that an override wins over the table's value for the same key.
    if (overrides_ != nullptr && PyDict_Check(value) && PyDict_Update(value, overrides_) < 0) {
        Py_DECREF(value);
        return nullptr;
    }
    return value;
}

uint32_t Decoder::EntryWord(uint32_t index, size_t word) const {
    // Bytes are joined in little-endian order, so neither alignment nor the host's byte order
    // matters: 01 02 00 00 gives 513. Nothing is range-checked, so index must be below
    // root_.count.
    const uint8_t* bytes = body_ + root_.tableOffset + size_t{index} * kHashEntryBytes + word * 4;
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void Decoder::RaiseValueError(PyObject* key) const {
    PyErr_Clear();
    // If the repr fails, its own exception stays set, so the caller still has an error to report.
    PyObject* text = PyObject_Repr(key);
    if (text != nullptr) {
        PyErr_Format(PyExc_RuntimeError, "failed to deserialize value for key: %s!", PyString_AS_STRING(text));
        Py_DECREF(text);
    }
}

Decoder::Lookup Decoder::FindInTable(PyObject* key, uint32_t& index, size_t& valuePosition) {
    uint32_t hash = 0;
    if (!lazy_) {
        return Lookup::kAbsent;
    }
    const KeyHashResult hashed = KeyHash(key, hash);
    if (hashed != KeyHashResult::kHashed) {
        return hashed == KeyHashResult::kError ? Lookup::kError : Lookup::kAbsent;
    }
    uint32_t low = 0;
    uint32_t high = root_.count;
    // Finds the first entry whose hash is not below the wanted one, which needs a table sorted by
    // hash. For hashes 3, 7, 7, 9 and a wanted 7, high falls to 2 and then 1, low rises to 1, and
    // the loop below tries entries 1 and 2.
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (EntryWord(middle, 0) < hash) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (uint32_t i = low; i < root_.count && EntryWord(i, 0) == hash; ++i) {
        const uint32_t offset = EntryWord(i, 1);
        if (offset == 0 || (i < deleted_.size() && deleted_[i])) {
            continue;
        }
        size_t end = 0;
        // Different keys can share a hash, so the stored key is decoded and compared. Its value
        // follows directly, so the position where the key ends is where Get starts decoding.
        PyObject* stored = reader_->Decode(offset, TypeOrRead(root_.keyType), &end);
        if (stored == nullptr) {
            RaiseValueError(key);
            return Lookup::kError;
        }
        const int equal = PyObject_RichCompareBool(stored, key, Py_EQ);
        Py_DECREF(stored);
        if (equal < 0) {
            return Lookup::kError;
        }
        if (equal == 1) {
            index = i;
            valuePosition = end;
            return Lookup::kFound;
        }
    }
    return Lookup::kAbsent;
}

Decoder::Lookup Decoder::Get(PyObject* key, PyObject*& value) {
    if (PyObject* override = OverrideOf(overrides_, key)) {
        Py_INCREF(override);
        value = override;
        return Lookup::kFound;
    }
    uint32_t index = 0;
    size_t position = 0;
    const Lookup found = FindInTable(key, index, position);
    if (found != Lookup::kFound) {
        return found;
    }
    value = reader_->Decode(position, TypeOrRead(root_.valueType));
    if (value == nullptr) {
        RaiseValueError(key);
        return Lookup::kError;
    }
    return Lookup::kFound;
}

int Decoder::Contains(PyObject* key) {
    if (OverrideOf(overrides_, key) != nullptr) {
        return 1;
    }
    // The value is not decoded, so a key counts as present even when Get would fail on its value.
    uint32_t index = 0;
    size_t position = 0;
    const Lookup found = FindInTable(key, index, position);
    return found == Lookup::kError ? -1 : (found == Lookup::kFound ? 1 : 0);
}

bool Decoder::Assign(PyObject* key, PyObject* value) {
    if (overrides_ == nullptr && (overrides_ = PyDict_New()) == nullptr) {
        return false;
    }
    const int overridden = PyDict_Contains(overrides_, key);
    if (overridden < 0) {
        return false;
    }
    uint32_t index = 0;
    size_t position = 0;
    const Lookup found = overridden == 1 ? Lookup::kFound : FindInTable(key, index, position);
    if (found == Lookup::kError || PyDict_SetItem(overrides_, key, value) < 0) {
        return false;
    }
    // Only a key found in neither place adds to the length. A deleted table entry counts as
    // absent, so deleting such a key and assigning it again raises both counters by one and Length
    // comes out as before.
    addedCount_ += found == Lookup::kAbsent ? 1 : 0;
    return true;
}

bool Decoder::Delete(PyObject* key) {
    const int overridden = overrides_ != nullptr ? PyDict_Contains(overrides_, key) : 0;
    if (overridden < 0 || (overridden == 1 && PyDict_DelItem(overrides_, key) < 0)) {
        return false;
    }
    uint32_t index = 0;
    size_t position = 0;
    const Lookup found = FindInTable(key, index, position);
    if (found == Lookup::kError) {
        return false;
    }
    // A key that is live in the table was not counted as added when it was overridden, so only
    // deletedCount_ moves. One found just in the overrides was counted, so addedCount_ falls.
    if (found == Lookup::kFound) {
        deleted_.resize(root_.count);
        deleted_[index] = true;
        ++deletedCount_;
    } else if (overridden == 1) {
        --addedCount_;
    } else {
        RaiseKeyError(key);
        return false;
    }
    return true;
}

Py_ssize_t Decoder::Length() const {
    // With 10 table entries, 2 of them deleted, and 3 new keys, this gives 11.
    return static_cast<Py_ssize_t>(root_.count) - deletedCount_ + static_cast<Py_ssize_t>(addedCount_);
}

bool Decoder::SetStringPool(PyObject* pool) {
    StringPool replacement;
    // Read into a local first, so that a rejected pool leaves the current one in use.
    if (!replacement.Read(reinterpret_cast<const uint8_t*>(PyString_AS_STRING(pool)),
                          static_cast<size_t>(PyString_GET_SIZE(pool)))) {
        PyErr_SetString(PyExc_RuntimeError, "failed to deserialize string pool info!");
        return false;
    }
    // Strings are referred to by index, so a pool of another size cannot stand in for the current
    // one.
    if (replacement.Count() != pool_.Count()) {
        PyErr_Format(PyExc_RuntimeError, "this string pool size does not match: new = %d, old = %d",
                     static_cast<int>(replacement.Count()), static_cast<int>(pool_.Count()));
        return false;
    }
    Py_INCREF(pool);
    PyObject* previous = replacementPool_;
    replacementPool_ = pool;
    pool_ = replacement;
    reader_->SetPool(pool_);
    // Whatever was decoded from the old pool, strings and the containers holding them, is
    // not served again; objects the scripts already hold keep their text.
    cache_.Clear();
    // Released last, when the reader has the new pool and the cache is empty.
    Py_XDECREF(previous);
    return true;
}

int Decoder::Traverse(visitproc visit, void* arg) const {
    Py_VISIT(overrides_);
    return cache_.Traverse(visit, arg);
}

}  // namespace zubo::data::bindict
