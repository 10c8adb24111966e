#pragma once

#include <cstddef>

#include "platform/fmod/fmod_common.h"

namespace zubo::audio {

// The four file callbacks the audio object installs: the sound library reads every file through the
// resource file system, from its own threads as well. Wave banks (names ending in "fsb") share one
// opened resource per name among all the streams reading them.
FMOD_RESULT F_CALLBACK OpenAudioFile(const char* name, int unicode, unsigned int* size, void** handle, void** userData);
FMOD_RESULT F_CALLBACK CloseAudioFile(void* handle, void* userData);
FMOD_RESULT F_CALLBACK ReadAudioFile(void* handle, void* buffer, unsigned int count, unsigned int* read,
                                     void* userData);
FMOD_RESULT F_CALLBACK SeekAudioFile(void* handle, unsigned int position, void* userData);

// The wave banks open now and the handles on one of them, for the memory report and the tests.
size_t OpenWaveBankCount();
int WaveBankUses(const char* name);

}  // namespace zubo::audio
