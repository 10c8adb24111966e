#pragma once

typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// audio.event: a script handle on one event instance of the audio service. The service nulls
// the handle's instance when it destroys the instance (say on unloading its project); the
// handle then reports itself released.
PyTypeObject* AudioEventType();

// Module creation: the first is_playing asks the game for its record mode again.
void ForgetAudioRecordMode();

}  // namespace zubo::python
