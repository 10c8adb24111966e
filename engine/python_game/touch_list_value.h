#pragma once

#include "engine/client/interface/input_events.h"

typedef struct _object PyObject;

namespace zubo::pyclient {

// The touches as the scripts take them: a list with one tuple of ten values per touch (id, x,
// y, previous x, previous y, tap count, primary, phase, pressure, timestamp). A new reference,
// or null with the script error set. The caller holds the interpreter lock.
PyObject* MakeTouchListValue(const toolkit::TouchList& touches);

}  // namespace zubo::pyclient
