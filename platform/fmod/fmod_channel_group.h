#pragma once

#include <memory>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {
struct GroupState;
}

namespace FMOD {

class Channel;
class DSP;
class DSPConnection;

// A node of the system's channel-group tree; its volume, mute and pause hold for the groups and
// channels below it.
class ChannelGroup {
public:
    FMOD_RESULT release();
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setPitch(float pitch);
    FMOD_RESULT getPitch(float* pitch);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT stop();
    FMOD_RESULT addGroup(ChannelGroup* group);
    FMOD_RESULT getNumGroups(int* count);
    FMOD_RESULT getGroup(int index, ChannelGroup** group);
    FMOD_RESULT getParentGroup(ChannelGroup** group);
    FMOD_RESULT getDSPHead(DSP** dsp);
    FMOD_RESULT addDSP(DSP* dsp, DSPConnection** connection);
    FMOD_RESULT getName(char* name, int length);
    FMOD_RESULT getNumChannels(int* count);
    FMOD_RESULT getChannel(int index, Channel** channel);

    // The stand-in's own: the group's state.
    explicit ChannelGroup(std::unique_ptr<fmodstandin::GroupState> state);
    ~ChannelGroup();
    fmodstandin::GroupState& State() { return *state; }

private:
    std::unique_ptr<fmodstandin::GroupState> state;
};

}  // namespace FMOD
