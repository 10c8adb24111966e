#pragma once

typedef struct _typeobject PyTypeObject;

namespace zubo::data::bindict {

// The type bindict.bindict: a dictionary over a bindict buffer that decodes one key at a time
// until a call needs everything.
PyTypeObject* BinDictType();

}  // namespace zubo::data::bindict
