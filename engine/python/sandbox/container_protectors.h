#pragma once

#include "engine/python/sandbox/base_record.h"

namespace zubo::python {

// Makes one dictionary read-only while calls are not allowed: item assignment and deletion,
// setdefault, pop, popitem, update and clear raise RuntimeError "Dict '%s' is read-only!". The
// dict type's entry points are replaced when the first such record is made and put back when
// the last one goes. Works from construction to destruction; install and uninstall do nothing.
class DictProtector final : public BaseRecord {
public:
    DictProtector(PyObject* dictionary, const char* name);
    ~DictProtector() override;
};

// The same for one list ("List '%s' is read-only!"): item and slice assignment and deletion, +=
// and *=, append, insert, extend, pop, remove, reverse and sort.
class ListProtector final : public BaseRecord {
public:
    ListProtector(PyObject* list, const char* name);
    ~ListProtector() override;
};

}  // namespace zubo::python
