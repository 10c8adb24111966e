#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/data/bindict_string_pool.h"

namespace zubo::common {
class ByteCursor;
}

namespace zubo::data::bindict {

using common::ByteCursor;
class DecodeCache;

// The root map's header as the lazy reader keeps it.
struct RootTable {
    size_t tableOffset = 0;  // first u32 hash of the table
    uint32_t count = 0;
    uint8_t keyType = 0;  // common type bytes, 0 when none
    uint8_t valueType = 0;
};

// Decodes values of one body into script objects. Strings and referenced containers go
// through the cache when there is one; within one call every container is decoded once, so
// shared containers stay one object and a small buffer cannot expand without bound. Every
// failure returns null; the caller replaces any error with its own message.
class ValueReader {
public:
    ValueReader(const uint8_t* body, size_t bodySize, DecodeCache* cache);
    ~ValueReader();
    ValueReader(const ValueReader&) = delete;
    ValueReader& operator=(const ValueReader&) = delete;

    // Decodes strings from this pool from now on; it must outlive its use here.
    void SetPool(const StringPool& pool);

    // The value at position, with the given type byte or, when typeByte is negative, the one
    // stored there; end receives the position after it.
    PyObject* Decode(size_t position, int typeByte, size_t* end = nullptr);
    // The root map through its table, entries marked in deleted skipped.
    PyObject* DecodeRootTable(const RootTable& root, const std::vector<bool>& deleted);

private:
    struct StructField {
        PyObject* name;
        uint8_t type;
        bool optional;
    };
    struct StructDef {
        std::vector<StructField> fields;
        size_t maskBytes = 0;
    };
    struct Call;

    PyObject* Value(Call& call, ByteCursor& cursor, int typeByte);
    PyObject* Scalar(ByteCursor& cursor, uint8_t typeByte);
    PyObject* String(uint64_t index);
    PyObject* Referenced(Call& call, uint64_t offset);
    PyObject* Container(Call& call, size_t offset);
    PyObject* PlainMap(Call& call, ByteCursor& cursor, uint8_t flags, bool root);
    PyObject* StructMap(Call& call, ByteCursor& cursor, uint8_t flags);
    PyObject* Sequence(Call& call, ByteCursor& cursor, uint8_t kind, uint8_t flags);
    const StructDef* Definition(uint64_t offset);
    void DropDefinitions();
    // Charges n elements that take no bytes; false once the call's allowance is spent.
    bool ChargeEmpty(Call& call, uint64_t n) const;
    bool Fits(const ByteCursor& cursor, uint64_t count, uint8_t elementType) const;

    const uint8_t* body_;
    size_t bodySize_;
    DecodeCache* cache_;
    const StringPool* pool_ = nullptr;
    std::unordered_map<uint64_t, StructDef> definitions_;
};

}  // namespace zubo::data::bindict
