#pragma once

typedef struct _object PyObject;

namespace zubo::pycrypto {

class Counter;

// Creates "Crypto.Util._counter": _newBE and _newLE(prefix, suffix, initval, allow_wraparound=False,
// disable_shortcut=False) make callable counters; false with a script exception on a failure.
bool InitCounterModule();

// The counter inside an object that _newBE or _newLE made, null for any other object.
Counter* AsCounter(PyObject* object);

// Sets the script's OverflowError for a counter that wrapped without allow_wraparound.
void RaiseCounterWrapped();

}  // namespace zubo::pycrypto
