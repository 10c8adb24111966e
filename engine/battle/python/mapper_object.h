#pragma once

// The script type mapper_object ("mapper.mapper_obj"): each instance owns a battlefield of its
// own, loaded from a map file or map bytes, or made on the map of another instance (its peer),
// which it then keeps alive. An instance without a battlefield is invalid for good, and its
// methods raise. Destruction deletes the battlefield before it lets the peer go, so a battlefield
// that shares a map always goes before the one it shares with. Main thread only.
#include <Python.h>

#include "engine/battle/battle_field.h"

namespace zubo::mapper {

struct MapperObject {
    PyObject_HEAD game::BattleField* field;
    PyObject* peer;
};

// Readies the type and adds it to the module as "mapper_object"; false with the script
// exception set.
bool AddMapperObjectType(PyObject* module);

// Whether the object is a mapper_object (or of a type derived from it).
bool IsMapperObject(PyObject* object);

// The owner of the type's methods: a valid instance's battlefield, looked for before the
// arguments are read; otherwise RuntimeError.
struct MapperObjectOwner {
    using Native = game::BattleField;
    static constexpr bool kFindFirst = true;
    static game::BattleField* Find(PyObject* self);
};

// The type's method table, ended by an empty entry.
PyMethodDef* MapperObjectMethods();

}  // namespace zubo::mapper
