#pragma once

// The script type voice.recognizer: an object points to one of the voice module's recognizers (or,
// made by calling the type, or once the script side is torn down, to none: its properties read None,
// is_init False, and its methods raise RuntimeError "Invalid Voice Recognizer"). Main thread only.
#include <Python.h>

#include "engine/voice/i_voice_recognizer.h"

namespace zubo::voice {

struct RecognizerObject {
    PyObject_HEAD IVoiceRecognizer* recognizer;
};

// The type, readied once; null with the script exception set.
PyTypeObject* ReadyRecognizerType();

// A new object of the type over the recognizer; null with the exception set.
PyObject* NewRecognizerObject(IVoiceRecognizer* recognizer);

}  // namespace zubo::voice
