#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::python {

// set_volumestate_callback of the audio module: holds a callable (or nothing) and tells the main
// window whether to report the device's volume state.
PyObject* SetVolumeStateCallback(PyObject* module, PyObject* args);

// What the audio service calls with (ringer mode, silent), from any thread: the held callable
// gets the pair. Without thread support a call from another thread is passed to the main
// thread, which makes it in its next frame.
void VolumeStateTrampoline(int32_t ringerMode, int32_t silent);

// Main thread, at module creation: readies the hand-over to the main thread.
bool PrepareVolumeStateTrampoline();
// Main thread, before the interpreter ends: drops the callable and the hand-over.
void DropVolumeStateCallback();

}  // namespace zubo::python
