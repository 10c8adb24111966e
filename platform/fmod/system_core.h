#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fmod/byte_source.h"
#include "platform/fmod/dsp_filters.h"
#include "platform/fmod/fmod_dsp.h"
#include "platform/fmod/fmod_common.h"
#include "platform/fmod/schroeder_reverb.h"
#include "platform/fmod/sound_state.h"
#include "platform/fmod/spatial.h"

namespace FMOD {
class Channel;
class ChannelGroup;
class Sound;
class System;
}  // namespace FMOD

namespace fmodstandin {

class AudioOutput;
class Recorder;
class StreamFeeder;

// The mixer's format: float stereo at 48 kHz.
inline constexpr int kMixRate = 48000;
inline constexpr int kMixChannels = 2;
inline constexpr unsigned int kDspBlockFrames = 1024;
inline constexpr int kDspBlockCount = 4;

struct GroupState;

// One DSP unit: a group's head, the system's head, or a unit made by type and added to a group.
struct DspState {
    SystemCore* core = nullptr;
    FMOD::DSP* api = nullptr;
    FMOD_DSP_TYPE type = FMOD_DSP_TYPE_MIXER;
    std::unique_ptr<DspProcessor> processor;
    bool active = true;
    bool bypass = false;
    // The group whose chain holds it, or whose head it is.
    GroupState* owner = nullptr;
    bool isGroupHead = false;
    bool isSystemHead = false;
    FMOD::DSPConnection connection;
};

// A channel group: volume, mute and pause that hold for everything below it.
struct GroupState {
    SystemCore* core = nullptr;
    FMOD::ChannelGroup* api = nullptr;
    std::string name;
    GroupState* parent = nullptr;
    std::vector<GroupState*> children;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool paused = false;
    std::unique_ptr<FMOD::DSP> head;
    // Units added to the group, the last added nearest the head.
    std::vector<FMOD::DSP*> chain;
    std::vector<float> buffer;
};

// What one playing channel is.
struct Voice {
    FMOD::Channel* handle = nullptr;
    SoundState* sound = nullptr;
    GroupState* group = nullptr;
    double position = 0.0;
    float frequency = 0.0f;
    float volume = 1.0f;
    bool paused = false;
    bool mute = false;
    int priority = 128;
    bool loop = false;
    bool is3D = false;
    bool headRelative = false;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    FMOD_VECTOR position3D{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR velocity3D{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR cone{0.0f, 0.0f, 1.0f};
    uint64_t order = 0;
    // A stream's frames taken from its ring and not yet played past, and how many it took since the
    // stream last started or moved.
    std::vector<float> window;
    uint64_t streamTaken = 0;
    void* userData = nullptr;
};

// A positioned reverb: full within its minimum distance of the listener, gone beyond its maximum.
struct ReverbZone {
    explicit ReverbZone(int rate) : reverb(rate) {}
    FMOD_REVERB_PROPERTIES properties{};
    SchroederReverb reverb;
    FMOD_VECTOR position{0.0f, 0.0f, 0.0f};
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    bool active = true;
};

// Everything one system owns, under the library lock.
struct SystemCore {
    SystemCore();
    ~SystemCore();

    FMOD::System* api = nullptr;
    FileCallbacks files;
    FMOD_OUTPUTTYPE outputType = FMOD_OUTPUTTYPE_AUTODETECT;
    int softwareChannels = 32;
    int maxChannels = 0;
    FMOD_INITFLAGS initFlags = 0;
    bool initialised = false;
    bool suspended = false;
    Settings3D settings;
    Listener listener;
    std::unique_ptr<FMOD::ChannelGroup> master;
    std::unique_ptr<FMOD::DSP> head;
    std::vector<FMOD::ChannelGroup*> groups;
    std::vector<FMOD::Sound*> sounds;
    std::vector<FMOD::DSP*> dsps;
    std::vector<Voice> voices;
    uint64_t playCount = 0;
    FMOD_REVERB_PROPERTIES reverbProperties{};
    SchroederReverb reverb;
    std::vector<ReverbZone*> zones;
    FMOD_SYSTEM_CALLBACK callback = nullptr;
    int knownDevices = -1;
    int driver = 0;
    void* userData = nullptr;
    std::unique_ptr<AudioOutput> output;
    std::unique_ptr<StreamFeeder> feeder;
    std::unique_ptr<Recorder> recorder;
};

// The voice behind a channel handle, null once it ended or was stopped. Under the library lock.
Voice* ResolveChannel(const FMOD::Channel* channel);
// Starts a voice of the sound in the group (the master when null), paused or not.
FMOD_RESULT StartVoice(SystemCore& core, SoundState& sound, bool paused, FMOD::Channel** channel);
// Ends the voice and retires its handle.
void StopVoice(Voice& voice);
// Whether the group or one above it is paused or muted.
bool GroupPaused(const GroupState* group);
bool GroupMuted(const GroupState* group);
// Makes a DSP unit of the system; owned by the system until released.
FMOD::DSP* MakeDsp(SystemCore& core, FMOD_DSP_TYPE type);
// Mixes `frames` frames of the whole system into out (interleaved stereo).
void RenderMix(SystemCore& core, float* out, size_t frames);

}  // namespace fmodstandin
