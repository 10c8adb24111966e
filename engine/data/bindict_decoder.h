#pragma once

#include <Python.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/bindict_decode_cache.h"
#include "engine/data/bindict_string_pool.h"
#include "engine/data/bindict_value_reader.h"

namespace zubo::data::bindict {

// The lazy reader behind a bindict.bindict object: finds single keys of the root map through
// its hash table, keeps the scripts' overrides and deletions beside the buffer (which is never
// changed), and decodes everything on demand.
class Decoder {
public:
    enum class Lookup { kFound, kAbsent, kError };

    // Holds a reference to the buffer (a str) for its lifetime.
    explicit Decoder(PyObject* buffer);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Reads the string pool, the root offset and the root map's header; false with
    // RuntimeError set when the buffer cannot be read that far.
    bool Open();
    // The root is a plain map with a hash table: keys can be found one by one.
    bool IsLazy() const { return lazy_; }

    // The whole value with the overrides merged; null with the error set.
    PyObject* DecodeAll();

    Lookup Get(PyObject* key, PyObject*& value);
    // 1 present, 0 absent, -1 with the error set.
    int Contains(PyObject* key);
    bool Assign(PyObject* key, PyObject* value);
    // False with KeyError (or the lookup's error) set.
    bool Delete(PyObject* key);
    Py_ssize_t Length() const;

    DecodeCache& Cache() { return cache_; }
    // Decodes strings from the given pool from now on; false with the error set.
    bool SetStringPool(PyObject* pool);

    int Traverse(visitproc visit, void* arg) const;

private:
    // The table entry of the key: index and where its value starts.
    Lookup FindInTable(PyObject* key, uint32_t& index, size_t& valuePosition);
    uint32_t EntryWord(uint32_t index, size_t word) const;
    void RaiseValueError(PyObject* key) const;

    PyObject* buffer_;
    PyObject* replacementPool_ = nullptr;
    StringPool pool_;
    const uint8_t* body_ = nullptr;
    size_t bodySize_ = 0;
    uint32_t rootOffset_ = 0;
    RootTable root_;
    bool lazy_ = false;
    std::vector<bool> deleted_;
    uint32_t deletedCount_ = 0;
    PyObject* overrides_ = nullptr;
    uint32_t addedCount_ = 0;
    DecodeCache cache_;
    std::unique_ptr<ValueReader> reader_;
};

}  // namespace zubo::data::bindict
