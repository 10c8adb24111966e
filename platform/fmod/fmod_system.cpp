/*
 * Carries out the system object: starting and stopping the mixer, making sounds, groups and DSP
 * units, playing, recording, and the listener and reverb settings. Everything shared sits in one
 * SystemCore guarded by the library lock, which the output's thread also takes for each block. So
 * init and close start and stop the helper objects without the lock, and createSound opens and
 * decodes without it. init has to succeed before sounds, groups or units can be made; close frees
 * all of them, after which init may run again.
 */
#include "platform/fmod/fmod_system.h"

#include <algorithm>
#include <cmath>

#include "platform/fmod/audio_output.h"
#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_dsp.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/stand_in_settings.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/recorder.h"
#include "platform/fmod/reverb_presets.h"
#include "platform/fmod/stream_feeder.h"
#include "platform/fmod/system_core.h"

namespace fmodstandin {

// The stored properties start as "off", so getReverbProperties has an answer before anything is
// set.
SystemCore::SystemCore() : reverb(kMixRate) { reverbProperties = ReverbOff(); }

// Defined here, where the types the core owns are included in full.
SystemCore::~SystemCore() = default;

}  // namespace fmodstandin

namespace FMOD {
namespace {

using fmodstandin::GroupState;
using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;
using fmodstandin::SoundState;
using fmodstandin::SystemCore;

// The upper limit both for init's channel count and for setSoftwareChannels.
constexpr int kMaxChannels = 4096;
// The most bytes a user sound may ask for.
constexpr unsigned int kMaxUserSoundBytes = 256u << 20;
// What the system itself takes, for the memory report.
constexpr unsigned int kBaseMemory = 256u << 10;

// A null vector passes because the listener call treats it as "leave unchanged".
bool Finite(const FMOD_VECTOR* v) {
    return v == nullptr || (std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
}

// Builds a group together with its head unit, but puts it neither in the core's list nor under a
// parent. createChannelGroup does both; init does neither for the master group, so close frees
// that one separately. The plain pointer to the state stays valid after the move because the
// ChannelGroup then owns the same object.
std::unique_ptr<ChannelGroup> MakeGroup(SystemCore& core, const char* name) {
    auto state = std::make_unique<GroupState>();
    state->core = &core;
    state->name = name != nullptr ? name : "";
    GroupState* raw = state.get();
    auto group = std::make_unique<ChannelGroup>(std::move(state));
    raw->api = group.get();
    auto head = std::make_unique<fmodstandin::DspState>();
    head->core = &core;
    head->owner = raw;
    head->isGroupHead = true;
    raw->head = std::make_unique<DSP>(std::move(head));
    raw->head->State().api = raw->head.get();
    return group;
}

// A user sound: zeroed samples of the described layout that the program fills.
FMOD_RESULT MakeUserSound(const FMOD_CREATESOUNDEXINFO* info, SoundState& sound) {
    // A format whose samples have no fixed byte size is refused here, which also keeps the frame
    // size used below from being zero.
    if (info == nullptr || fmodstandin::BytesPerSample(info->format) == 0 || info->numchannels < 1 ||
        info->numchannels > fmodstandin::kMaxSoundChannels || info->defaultfrequency < fmodstandin::kMinSoundRate ||
        info->defaultfrequency > fmodstandin::kMaxSoundRate || info->length == 0)
        return FMOD_ERR_INVALID_PARAM;
    if (info->length > kMaxUserSoundBytes)
        return FMOD_ERR_MEMORY;
    auto data = std::make_shared<fmodstandin::SampleData>();
    data->format = info->format;
    data->channels = info->numchannels;
    data->rate = info->defaultfrequency;
    // Rounds down to whole frames: 1003 bytes of 16-bit stereo, at 4 bytes a frame, become 1000. A
    // length under one frame becomes 0 and is refused next.
    data->bytes.assign(info->length - info->length % data->FrameBytes(), 0);
    if (data->bytes.empty())
        return FMOD_ERR_INVALID_PARAM;
    sound.type = FMOD_SOUND_TYPE_USER;
    sound.format = data->format;
    sound.channels = data->channels;
    sound.rate = data->rate;
    sound.frames = static_cast<int64_t>(data->Frames());
    // Comes last because the lines before it still read through data, which is null after the
    // move.
    sound.samples = std::move(data);
    return FMOD_OK;
}

// Chains a byte source, an optional window onto part of it, and a decoder. A stream keeps the
// decoder and reads as it plays; any other sound is decoded whole here. On failure the error of
// the step that failed is returned, and the half-filled state is dropped by the caller.
FMOD_RESULT MakeDecodedSound(const fmodstandin::FileCallbacks& files, const char* nameOrData, FMOD_MODE mode,
                             const FMOD_CREATESOUNDEXINFO* info, SoundState& sound) {
    std::unique_ptr<fmodstandin::ByteSource> source;
    FMOD_RESULT result = FMOD_OK;
    if ((mode & FMOD_OPENMEMORY) != 0) {
        if (nameOrData == nullptr || info == nullptr || info->length == 0)
            return FMOD_ERR_INVALID_PARAM;
        source = fmodstandin::MakeMemorySource(nameOrData, info->length);
    } else {
        source = fmodstandin::OpenFileSource(files, nameOrData, &result);
        if (source == nullptr)
            return result;
        // Here the length picks a part of the file, while for FMOD_OPENMEMORY it is the size of
        // the data and has to be given.
        if (info != nullptr && (info->fileoffset != 0 || info->length != 0)) {
            source = fmodstandin::MakeSubrangeSource(std::move(source), info->fileoffset, info->length);
            if (source == nullptr)
                return FMOD_ERR_FILE_BAD;
        }
    }
    // Read now because the source moves into the decoder below, and DecodeWhole needs the size.
    const uint64_t sourceBytes = source->Size();
    fmodstandin::RawLayout raw;
    if ((mode & FMOD_OPENRAW) != 0) {
        if (info == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        raw = {info->format, info->numchannels, info->defaultfrequency};
    }
    // The raw layout is passed only for FMOD_OPENRAW; otherwise a null pointer leaves the decoder
    // to be chosen without one.
    std::unique_ptr<fmodstandin::Decoder> decoder =
        fmodstandin::OpenDecoder(std::move(source), (mode & FMOD_OPENRAW) != 0 ? &raw : nullptr, &result);
    if (decoder == nullptr)
        return result;
    sound.type = decoder->Type();
    sound.channels = decoder->Channels();
    sound.rate = decoder->Rate();
    // Decoded sounds are reported as float samples, whatever format the file itself has.
    sound.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    if ((mode & FMOD_CREATESTREAM) != 0) {
        // The frame count has to be read before the decoder moves into the stream. Loops depends
        // on the mode, which createSound stores before it calls this function.
        sound.frames = decoder->Frames();
        sound.stream = std::make_shared<fmodstandin::StreamState>(std::move(decoder), sound.Loops());
        return FMOD_OK;
    }
    auto data = std::make_shared<fmodstandin::SampleData>();
    result = fmodstandin::DecodeWhole(*decoder, sourceBytes, *data);
    if (result != FMOD_OK)
        return result;
    sound.frames = static_cast<int64_t>(data->Frames());
    sound.samples = std::move(data);
    return FMOD_OK;
}

}  // namespace

System::System() : core(std::make_unique<SystemCore>()) {
    core->api = this;
    core->outputType = fmodstandin::DefaultOutput();
}

System::~System() = default;

FMOD_RESULT System_Create(System** system) {
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = new System();
    return FMOD_OK;
}

// close comes first and runs without the lock held here, since the threads it stops may be waiting
// for that lock.
FMOD_RESULT System::release() {
    close();
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output) {
    LibraryGuard guard(LibraryLock());
    // The output can be chosen only while the system is not running; close clears the flag, so it
    // can be changed again before the next init.
    if (core->initialised)
        return FMOD_ERR_INITIALIZED;
    core->outputType = output;
    return FMOD_OK;
}

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output) {
    LibraryGuard guard(LibraryLock());
    if (output == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *output = core->outputType;
    return FMOD_OK;
}

FMOD_RESULT System::setFileSystem(FMOD_FILE_OPENCALLBACK useropen, FMOD_FILE_CLOSECALLBACK userclose,
                                  FMOD_FILE_READCALLBACK userread, FMOD_FILE_SEEKCALLBACK userseek,
                                  FMOD_FILE_ASYNCREADCALLBACK, FMOD_FILE_ASYNCCANCELCALLBACK, int blockalign) {
    LibraryGuard guard(LibraryLock());
    // createSound copies these callbacks when it starts, so a change affects later sounds and not
    // one being opened. A block alignment of zero or less becomes 2048, and the asynchronous
    // callbacks are ignored.
    core->files = {useropen, userclose, userread, userseek, blockalign > 0 ? blockalign : 2048};
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareChannels(int count) {
    LibraryGuard guard(LibraryLock());
    if (core->initialised)
        return FMOD_ERR_INITIALIZED;
    if (count < 0 || count > kMaxChannels)
        return FMOD_ERR_INVALID_PARAM;
    core->softwareChannels = count;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareChannels(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = core->softwareChannels;
    return FMOD_OK;
}

// The block size and count are constants, so no lock is needed.
FMOD_RESULT System::getDSPBufferSize(unsigned int* bufferlength, int* numbuffers) {
    if (bufferlength != nullptr)
        *bufferlength = fmodstandin::kDspBlockFrames;
    if (numbuffers != nullptr)
        *numbuffers = fmodstandin::kDspBlockCount;
    return FMOD_OK;
}

// Works in three steps: under the lock it builds the voices, the master group and the system head;
// without the lock it opens the output and the feeder; under the lock again it stores them and
// marks the system as running.
FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS flags, void*) {
    FMOD_OUTPUTTYPE outputType;
    {
        LibraryGuard guard(LibraryLock());
        if (core->initialised || core->output != nullptr)
            return FMOD_ERR_INITIALIZED;
        if (maxchannels < 1 || maxchannels > kMaxChannels)
            return FMOD_ERR_INVALID_PARAM;
        core->maxChannels = maxchannels;
        core->initFlags = flags;
        // The voices are all made at once and the table keeps its size until close, so starting a
        // sound takes an entry rather than growing it.
        core->voices.assign(static_cast<size_t>(maxchannels), fmodstandin::Voice{});
        // The master group and the head exist before the output opens, because its thread may ask
        // for a block before this call has returned.
        core->master = MakeGroup(*core, "FMOD master group");
        auto head = std::make_unique<fmodstandin::DspState>();
        head->core = core.get();
        head->isSystemHead = true;
        core->head = std::make_unique<DSP>(std::move(head));
        core->head->State().api = core->head.get();
        outputType = core->outputType;
    }
    // The output's thread takes the library lock for every block: it starts without it held.
    SystemCore* state = core.get();
    auto output = fmodstandin::AudioOutput::Open(
        outputType, [state](float* out, size_t frames) { RenderMix(*state, out, frames); });
    auto feeder = std::make_unique<fmodstandin::StreamFeeder>(*core);
    LibraryGuard guard(LibraryLock());
    // Taken while the local pointer still owns the output; update compares later counts with it.
    core->knownDevices = output->DeviceCount();
    core->output = std::move(output);
    core->feeder = std::move(feeder);
    core->recorder = std::make_unique<fmodstandin::Recorder>();
    core->initialised = true;
    return FMOD_OK;
}

// Can be called twice or before init: the pointers are then null and the lists empty, so each step
// does nothing.
FMOD_RESULT System::close() {
    std::unique_ptr<fmodstandin::AudioOutput> output;
    std::unique_ptr<fmodstandin::StreamFeeder> feeder;
    std::unique_ptr<fmodstandin::Recorder> recorder;
    {
        LibraryGuard guard(LibraryLock());
        // Cleared first, so that createSound and the other calls that test it refuse new work
        // while the lock is free below.
        core->initialised = false;
        for (fmodstandin::Voice& voice : core->voices)
            fmodstandin::StopVoice(voice);
        // Moving the pointers out under the lock lets other calls see null at once, while the
        // objects themselves are destroyed after the lock is dropped.
        output = std::move(core->output);
        feeder = std::move(core->feeder);
        recorder = std::move(core->recorder);
    }
    // Their threads take the library lock: they stop without it held.
    recorder.reset();
    output.reset();
    feeder.reset();
    LibraryGuard guard(LibraryLock());
    // Each release takes its object out of the list, which is what ends these loops. The last
    // element is used, so the others need not shift.
    while (!core->sounds.empty())
        core->sounds.back()->release();
    // Units go before groups because releasing a unit edits the chain of the group that owns it.
    // Head units are not in this list; they would refuse release and the loop would not end.
    while (!core->dsps.empty())
        core->dsps.back()->release();
    while (!core->groups.empty())
        core->groups.back()->release();
    core->voices.clear();
    core->master.reset();
    core->head.reset();
    return FMOD_OK;
}

FMOD_RESULT System::update() {
    LibraryGuard guard(LibraryLock());
    if (!core->initialised)
        return FMOD_ERR_UNINITIALIZED;
    // Only the number of devices is compared: going from 2 to 3 calls the callback, while one
    // device replaced by another between two updates does not.
    const int devices = core->output->DeviceCount();
    if (devices != core->knownDevices) {
        // Stored before the callback runs, so a nested update from inside it does not report the
        // same change again. The callback runs with the library lock held.
        core->knownDevices = devices;
        if (core->callback != nullptr)
            core->callback(reinterpret_cast<FMOD_SYSTEM*>(this), FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr,
                           nullptr);
    }
    return FMOD_OK;
}

FMOD_RESULT System::getVersion(unsigned int* version) {
    if (version == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *version = fmodstandin::ReportedVersion();
    return FMOD_OK;
}

FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback) {
    LibraryGuard guard(LibraryLock());
    core->callback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::getDriverCount(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = core->output != nullptr ? core->output->DeviceCount() : 0;
    return FMOD_OK;
}

FMOD_RESULT System::setDriver(int driver) {
    LibraryGuard guard(LibraryLock());
    const int count = core->output != nullptr ? core->output->DeviceCount() : 0;
    // Driver 0 is accepted even when no device is known, as before init. With two devices, 0 and 1
    // pass and 2 is refused.
    if (driver < 0 || (driver > 0 && driver >= count))
        return FMOD_ERR_INVALID_PARAM;
    core->driver = driver;
    return FMOD_OK;
}

FMOD_RESULT System::getDriver(int* driver) {
    LibraryGuard guard(LibraryLock());
    if (driver == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *driver = core->driver;
    return FMOD_OK;
}

// Checks and copies what it needs under the lock, opens or decodes without it, then takes it again
// to list the finished sound. Until then no other thread can reach the sound, and the caller's
// pointer stays null on any failure after the first check.
FMOD_RESULT System::createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound) {
    if (sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    // A structure of another size would have its fields in other places, so it is refused before
    // any other field is read.
    if (exinfo != nullptr && exinfo->cbsize != static_cast<int>(sizeof(FMOD_CREATESOUNDEXINFO)))
        return FMOD_ERR_INVALID_PARAM;
    fmodstandin::FileCallbacks files;
    {
        LibraryGuard guard(LibraryLock());
        if (!core->initialised)
            return FMOD_ERR_UNINITIALIZED;
        files = core->files;
    }
    // Fills in 2D and no looping when the caller names neither kind, so that the stored mode is
    // always explicit.
    if ((mode & (FMOD_2D | FMOD_3D)) == 0)
        mode |= FMOD_2D;
    if ((mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) == 0)
        mode |= FMOD_LOOP_OFF;
    auto state = std::make_unique<SoundState>();
    state->core = core.get();
    state->mode = mode;
    // Decoding a whole sample can take a while: the mixer keeps going meanwhile.
    const FMOD_RESULT result = (mode & FMOD_OPENUSER) != 0 ? MakeUserSound(exinfo, *state)
                                                           : MakeDecodedSound(files, nameOrData, mode, exinfo, *state);
    if (result != FMOD_OK)
        return result;
    // Kept because the state moves into the Sound, whose address is then written back into it.
    SoundState* raw = state.get();
    auto* made = new Sound(std::move(state));
    raw->api = made;
    LibraryGuard guard(LibraryLock());
    core->sounds.push_back(made);
    *sound = made;
    return FMOD_OK;
}

FMOD_RESULT System::createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                 Sound** sound) {
    // With FMOD_OPENUSER the stream flag has no effect, since createSound tests for a user sound
    // first.
    return createSound(nameOrData, mode | FMOD_CREATESTREAM, exinfo, sound);
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX, Sound* sound, bool paused, Channel** channel) {
    LibraryGuard guard(LibraryLock());
    if (channel != nullptr)
        *channel = nullptr;
    // The pointer is looked up by value and not followed, so a sound that has been released and
    // left the list is refused without touching its memory.
    if (sound == nullptr || std::find(core->sounds.begin(), core->sounds.end(), sound) == core->sounds.end())
        return FMOD_ERR_INVALID_HANDLE;
    const FMOD_RESULT result = fmodstandin::StartVoice(*core, sound->State(), paused, channel);
    // Wakes the feeder so that it can see to the stream now rather than at its next turn.
    if (result == FMOD_OK && sound->State().stream != nullptr)
        core->feeder->Wake();
    return result;
}

FMOD_RESULT System::getChannelsPlaying(int* channels) {
    LibraryGuard guard(LibraryLock());
    // A voice counts as in use while its handle is not null.
    if (channels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *channels = static_cast<int>(std::count_if(core->voices.begin(), core->voices.end(),
                                               [](const fmodstandin::Voice& v) { return v.handle != nullptr; }));
    return FMOD_OK;
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** group) {
    LibraryGuard guard(LibraryLock());
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = nullptr;
    if (!core->initialised)
        return FMOD_ERR_UNINITIALIZED;
    std::unique_ptr<ChannelGroup> made = MakeGroup(*core, name);
    GroupState& master = core->master->State();
    // A new group starts under the master group. The link goes both ways, and the child list is
    // what lets the head of the network find it as an input.
    made->State().parent = &master;
    master.children.push_back(&made->State());
    *group = made.release();
    core->groups.push_back(*group);
    return FMOD_OK;
}

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group) {
    LibraryGuard guard(LibraryLock());
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = core->master.get();
    // The pointer is written in either case, so before init the caller gets null together with the
    // error.
    return core->master != nullptr ? FMOD_OK : FMOD_ERR_UNINITIALIZED;
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp) {
    LibraryGuard guard(LibraryLock());
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = nullptr;
    // Both bounds are excluded: the unknown type and the count are not kinds of unit.
    if (type <= FMOD_DSP_TYPE_UNKNOWN || type >= FMOD_DSP_TYPE_COUNT)
        return FMOD_ERR_PLUGIN_MISSING;
    if (!core->initialised)
        return FMOD_ERR_UNINITIALIZED;
    *dsp = fmodstandin::MakeDsp(*core, type);
    return FMOD_OK;
}

FMOD_RESULT System::getDSPHead(DSP** dsp) {
    LibraryGuard guard(LibraryLock());
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = core->head.get();
    return core->head != nullptr ? FMOD_OK : FMOD_ERR_UNINITIALIZED;
}

FMOD_RESULT System::mixerSuspend() {
    LibraryGuard guard(LibraryLock());
    if (!core->initialised)
        return FMOD_ERR_UNINITIALIZED;
    // Only sets a flag; the output, voices and sounds stay as they are until mixerResume clears
    // it.
    core->suspended = true;
    return FMOD_OK;
}

FMOD_RESULT System::mixerResume() {
    LibraryGuard guard(LibraryLock());
    if (!core->initialised)
        return FMOD_ERR_UNINITIALIZED;
    core->suspended = false;
    return FMOD_OK;
}

FMOD_RESULT System::set3DSettings(float dopplerscale, float distancefactor, float rolloffscale) {
    LibraryGuard guard(LibraryLock());
    // The distance factor must be above zero, while the other two may be zero, which turns their
    // effect down to nothing. The three are stored together or not at all.
    if (!std::isfinite(dopplerscale) || !std::isfinite(distancefactor) || !std::isfinite(rolloffscale) ||
        distancefactor <= 0.0f || rolloffscale < 0.0f || dopplerscale < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    core->settings = {dopplerscale, distancefactor, rolloffscale};
    return FMOD_OK;
}

FMOD_RESULT System::get3DSettings(float* dopplerscale, float* distancefactor, float* rolloffscale) {
    LibraryGuard guard(LibraryLock());
    if (dopplerscale != nullptr)
        *dopplerscale = core->settings.dopplerScale;
    if (distancefactor != nullptr)
        *distancefactor = core->settings.distanceFactor;
    if (rolloffscale != nullptr)
        *rolloffscale = core->settings.rolloffScale;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                            const FMOD_VECTOR* forward, const FMOD_VECTOR* up) {
    LibraryGuard guard(LibraryLock());
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    // All four are checked before one is written, so a bad vector leaves the listener as it was. A
    // null vector keeps its old value.
    if (!Finite(pos) || !Finite(vel) || !Finite(forward) || !Finite(up))
        return FMOD_ERR_INVALID_FLOAT;
    fmodstandin::Listener& target = core->listener;
    if (pos != nullptr)
        target.position = *pos;
    if (vel != nullptr)
        target.velocity = *vel;
    if (forward != nullptr)
        target.forward = *forward;
    if (up != nullptr)
        target.up = *up;
    return FMOD_OK;
}

FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                            FMOD_VECTOR* up) {
    LibraryGuard guard(LibraryLock());
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    const fmodstandin::Listener& source = core->listener;
    if (pos != nullptr)
        *pos = source.position;
    if (vel != nullptr)
        *vel = source.velocity;
    if (forward != nullptr)
        *forward = source.forward;
    if (up != nullptr)
        *up = source.up;
    return FMOD_OK;
}

FMOD_RESULT System::setReverbProperties(const FMOD_REVERB_PROPERTIES* prop) {
    LibraryGuard guard(LibraryLock());
    if (prop == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // The stand-in runs one global reverb, instance 0.
    if (prop->Instance != 0)
        return FMOD_ERR_REVERB_INSTANCE;
    // The copy is kept for getReverbProperties; Configure is what changes the sound.
    core->reverbProperties = *prop;
    core->reverb.Configure(*prop);
    return FMOD_OK;
}

FMOD_RESULT System::getReverbProperties(FMOD_REVERB_PROPERTIES* prop) {
    LibraryGuard guard(LibraryLock());
    if (prop == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Instance is read from the caller's structure, so it has to be set to 0 before the call even
    // though the rest is only written.
    if (prop->Instance != 0)
        return FMOD_ERR_REVERB_INSTANCE;
    *prop = core->reverbProperties;
    return FMOD_OK;
}

FMOD_RESULT System::setReverbAmbientProperties(FMOD_REVERB_PROPERTIES* prop) { return setReverbProperties(prop); }

FMOD_RESULT System::getRecordNumDrivers(int* numdrivers) {
    LibraryGuard guard(LibraryLock());
    if (numdrivers == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *numdrivers = core->recorder != nullptr ? core->recorder->DriverCount() : 0;
    return FMOD_OK;
}

FMOD_RESULT System::recordStart(int id, Sound* sound, bool loop) {
    LibraryGuard guard(LibraryLock());
    if (core->recorder == nullptr)
        return FMOD_ERR_UNINITIALIZED;
    // The recorder keeps a link to the sound's state, which Sound::release undoes through Forget,
    // so only a listed sound is accepted.
    if (sound == nullptr || std::find(core->sounds.begin(), core->sounds.end(), sound) == core->sounds.end())
        return FMOD_ERR_INVALID_HANDLE;
    return core->recorder->Start(id, sound->State(), loop);
}

FMOD_RESULT System::recordStop(int id) {
    LibraryGuard guard(LibraryLock());
    if (core->recorder == nullptr)
        return FMOD_ERR_UNINITIALIZED;
    return core->recorder->Stop(id);
}

FMOD_RESULT System::getRecordPosition(int id, unsigned int* position) {
    LibraryGuard guard(LibraryLock());
    // Only device 0 has a position to report; before init it is 0 and not an error.
    if (position == nullptr || id != 0)
        return FMOD_ERR_INVALID_PARAM;
    *position = core->recorder != nullptr ? core->recorder->Position() : 0;
    return FMOD_OK;
}

FMOD_RESULT System::isRecording(int id, bool* recording) {
    LibraryGuard guard(LibraryLock());
    if (recording == nullptr || id != 0)
        return FMOD_ERR_INVALID_PARAM;
    *recording = core->recorder != nullptr && core->recorder->IsRecording();
    return FMOD_OK;
}

FMOD_RESULT System::getMemoryInfo(unsigned int, unsigned int, unsigned int* memoryused, void*) {
    LibraryGuard guard(LibraryLock());
    if (memoryused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Gives an estimate: a fixed base, the voice table, and the audio data of each sound. The sum
    // is kept in 64 bits and capped on return, so a large total does not wrap round to a small
    // one.
    uint64_t total = kBaseMemory + core->voices.size() * sizeof(fmodstandin::Voice);
    for (Sound* sound : core->sounds) {
        const SoundState& state = sound->State();
        if (state.samples != nullptr)
            total += state.samples->bytes.size();
        // Counts the free as well as the filled part of a stream's buffer, as floats. A stereo
        // stream with 1000 free and 3000 waiting frames adds 4000 * 4 * 2 = 32000 bytes.
        if (state.stream != nullptr)
            total += static_cast<uint64_t>(state.stream->FreeFrames() + state.stream->AvailableFrames()) *
                     sizeof(float) * static_cast<uint64_t>(state.stream->Channels());
    }
    *memoryused = static_cast<unsigned int>(std::min<uint64_t>(total, 0xffffffffu));
    return FMOD_OK;
}

FMOD_RESULT System::setUserData(void* userdata) {
    LibraryGuard guard(LibraryLock());
    // The pointer is stored and handed back as it is; it is not followed or freed here.
    core->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** userdata) {
    LibraryGuard guard(LibraryLock());
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = core->userData;
    return FMOD_OK;
}

}  // namespace FMOD
