/*
 * Declares the interface through which a caller sets up sound, creates and plays it, and reads
 * settings back. Calls return an FMOD_RESULT and hand objects or values back through pointer
 * arguments, so status and output stay apart. Behind each System sits one SystemCore, the state
 * the mixer works from when it renders a block. Callers and the mixer share that state, and
 * RenderMix holds the library lock for its whole run.
 */
#pragma once

#include <memory>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {
struct SystemCore;
}

namespace FMOD {

class Channel;
class ChannelGroup;
class DSP;
class Sound;

// The sound system: output device, mixer, channels, channel groups, DSP units, 3D listener,
// global reverb and recording. Made by System_Create, gone with release.
class System {
public:
    FMOD_RESULT release();
    FMOD_RESULT setOutput(FMOD_OUTPUTTYPE output);
    FMOD_RESULT getOutput(FMOD_OUTPUTTYPE* output);
    FMOD_RESULT setFileSystem(FMOD_FILE_OPENCALLBACK useropen, FMOD_FILE_CLOSECALLBACK userclose,
                              FMOD_FILE_READCALLBACK userread, FMOD_FILE_SEEKCALLBACK userseek,
                              FMOD_FILE_ASYNCREADCALLBACK userasyncread, FMOD_FILE_ASYNCCANCELCALLBACK userasynccancel,
                              int blockalign);
    // The mixer ranks playing voices by priority number, lowest first, then by volume, loudest
    // first: with 32 software channels in the core and 40 voices playing, the last 8 advance
    // unheard.
    FMOD_RESULT setSoftwareChannels(int count);
    FMOD_RESULT getSoftwareChannels(int* count);
    FMOD_RESULT getDSPBufferSize(unsigned int* bufferlength, int* numbuffers);
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
    FMOD_RESULT close();
    FMOD_RESULT update();
    FMOD_RESULT getVersion(unsigned int* version);
    FMOD_RESULT setCallback(FMOD_SYSTEM_CALLBACK callback);
    FMOD_RESULT getDriverCount(int* count);
    FMOD_RESULT setDriver(int driver);
    FMOD_RESULT getDriver(int* driver);

    FMOD_RESULT createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
    FMOD_RESULT createStream(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
    FMOD_RESULT playSound(FMOD_CHANNELINDEX channelid, Sound* sound, bool paused, Channel** channel);
    FMOD_RESULT getChannelsPlaying(int* channels);

    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** group);
    FMOD_RESULT getMasterChannelGroup(ChannelGroup** group);
    FMOD_RESULT createDSPByType(FMOD_DSP_TYPE type, DSP** dsp);
    FMOD_RESULT getDSPHead(DSP** dsp);

    // While the core is marked suspended, the mixer writes zeros and returns before it touches a
    // voice, so playback positions hold.
    FMOD_RESULT mixerSuspend();
    FMOD_RESULT mixerResume();
    FMOD_RESULT set3DSettings(float dopplerscale, float distancefactor, float rolloffscale);
    FMOD_RESULT get3DSettings(float* dopplerscale, float* distancefactor, float* rolloffscale);
    FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                        const FMOD_VECTOR* forward, const FMOD_VECTOR* up);
    FMOD_RESULT get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                        FMOD_VECTOR* up);
    // The mixer gives the global reverb what the positioned ones leave: a single sounding zone at
    // weight 0.25 leaves it 0.75.
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_PROPERTIES* prop);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_PROPERTIES* prop);
    FMOD_RESULT setReverbAmbientProperties(FMOD_REVERB_PROPERTIES* prop);

    FMOD_RESULT getRecordNumDrivers(int* numdrivers);
    FMOD_RESULT recordStart(int id, Sound* sound, bool loop);
    FMOD_RESULT recordStop(int id);
    FMOD_RESULT getRecordPosition(int id, unsigned int* position);
    FMOD_RESULT isRecording(int id, bool* recording);

    FMOD_RESULT getMemoryInfo(unsigned int memorybits, unsigned int event_memorybits, unsigned int* memoryused,
                              void* memoryused_details);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

    // The stand-in's own: the system's state.
    System();
    // Needs its definition where SystemCore is complete, because the unique_ptr deletes the core;
    // an implicit destructor would not compile where only the forward declaration is visible.
    ~System();
    // Takes no lock itself, so hold LibraryLock while using the result, which lives only as long
    // as this System.
    fmodstandin::SystemCore& Core() { return *core; }

private:
    std::unique_ptr<fmodstandin::SystemCore> core;
};

FMOD_RESULT System_Create(System** system);

// The library's debug output level; the stand-in keeps it and writes nothing.
FMOD_RESULT Debug_SetLevel(FMOD_DEBUGLEVEL level);
FMOD_RESULT Debug_GetLevel(FMOD_DEBUGLEVEL* level);

}  // namespace FMOD
