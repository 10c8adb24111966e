#pragma once

typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// audio.sound: a script handle on one sound of the audio service, or on none.
PyTypeObject* AudioSoundType();

}  // namespace zubo::python
