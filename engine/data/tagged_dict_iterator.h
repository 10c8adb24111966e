#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::data {

struct TaggedDictObject;

enum class TaggedIteration { kKeys, kValues, kItems };

// The iterator types "taggeddictionary-keyiterator", "-valueiterator" and "-itemiterator".
PyTypeObject* TaggedDictIteratorType(TaggedIteration kind);

// A new iterator over the dictionary; null with the error set.
PyObject* NewTaggedDictIterator(TaggedDictObject* dict, TaggedIteration kind);

}  // namespace zubo::data
