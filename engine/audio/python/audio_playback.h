#pragma once

typedef struct _object PyObject;

namespace zubo::python {

// play_sound, play_event and play_event_with_selected_idx of the audio module.
PyObject* PlaySound(PyObject* module, PyObject* args);
PyObject* PlayEvent(PyObject* module, PyObject* args);
PyObject* PlayEventWithSelectedIndex(PyObject* module, PyObject* args);

}  // namespace zubo::python
