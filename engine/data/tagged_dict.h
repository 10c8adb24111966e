#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::data {

// The type taggeddict.taggeddict: a dictionary of game data that refuses changes while the
// process-wide lock is set.
PyTypeObject* TaggedDictType();

// The lock shared by every tagged dictionary; set when the program starts.
bool IsTaggedDictLocked();
// Moves the lock to the given state; false when it already was there.
bool SetTaggedDictLocked(bool locked);

// A new tagged dictionary holding the entries of the dict; null with the error set.
PyObject* NewTaggedDict(PyObject* dict);

// A new plain dict of the tagged dictionary's entries, tagged dictionary values (exact type)
// copied the same way; null with the error set.
PyObject* TaggedDictPlainCopy(PyObject* tagged);

}  // namespace zubo::data
