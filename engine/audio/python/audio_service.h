#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::audio {
class IAudio;
}

namespace zubo::python {

inline constexpr uint32_t kSoundTypeLooped = 1;
inline constexpr uint32_t kSoundType2D = 4;
// The channel group the scripts' sounds play in.
inline constexpr int32_t kScriptChannelGroup = 2;
// Log level of the "not found" lines.
inline constexpr int32_t kAudioNotFoundLevel = 20;

// The audio service the host found at start ("IAudio_1.16"); null without one.
audio::IAudio* AudioService();

// Copies a math3d.vector's components; false (nothing copied) for any other object.
bool CopyScriptVector(PyObject* object, float out[3]);

}  // namespace zubo::python
