#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/fmod/decoder.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_dsp.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/system_core.h"

namespace fmodstandin {
namespace {

struct Frame {
    float left;
    float right;
};

// One frame of a sound as stereo: mono feeds both sides, more channels fold even ones left and
// odd ones right.
template <typename Sample>
[[gnu::always_inline]] inline Frame ReadFrame(const Sample& sample, int channels, size_t frame) {
    if (channels == 1) {
        const float value = sample(frame * 1);
        return {value, value};
    }
    if (channels == 2)
        return {sample(frame * 2), sample(frame * 2 + 1)};
    Frame sum{0.0f, 0.0f};
    for (int c = 0; c < channels; ++c)
        (c % 2 == 0 ? sum.left : sum.right) += sample(frame * channels + c);
    const float share = 2.0f / channels;
    return {sum.left * share, sum.right * share};
}

// Renders from whole samples, wrapping at the end when looping; false once a one-shot has ended.
template <typename Sample>
bool RenderSamples(Voice& voice, const Sample& sample, int channels, size_t frames, double step, StereoGains gains,
                   float* out);

// Frames from index on, each with its successor at a fraction of 0, for a channel count known
// here (or given when Channels is 0).
template <int Channels, typename Sample>
void AddWholeFrames(const Sample& sample, size_t index, size_t run, StereoGains gains, float* target,
                    int channels = Channels) {
    constexpr float fraction = 0.0f;
    for (size_t k = 0; k < run; ++k) {
        const Frame a = ReadFrame(sample, Channels != 0 ? Channels : channels, index + k);
        const Frame b = ReadFrame(sample, Channels != 0 ? Channels : channels, index + k + 1);
        target[k * 2] += gains.left * (a.left + (b.left - a.left) * fraction);
        target[k * 2 + 1] += gains.right * (a.right + (b.right - a.right) * fraction);
    }
}

// The same at a step of 1.0 from a whole frame: the position stays whole, so the fraction is 0 and
// each frame but the last is read with its successor, in a loop the compiler can vectorise. The
// sums are the interpolating loop's, so the output is the same to the bit.
template <typename Sample>
bool RenderWholeSteps(Voice& voice, const Sample& sample, int channels, size_t frames, StereoGains gains, float* out) {
    const size_t count = voice.sound->samples->Frames();
    size_t index = static_cast<size_t>(voice.position);
    constexpr float fraction = 0.0f;
    for (size_t i = 0; i < frames;) {
        const size_t run = std::min(frames - i, count - 1 - index);
        if (out != nullptr) {
            if (channels == 1)
                AddWholeFrames<1>(sample, index, run, gains, out + i * 2);
            else if (channels == 2)
                AddWholeFrames<2>(sample, index, run, gains, out + i * 2);
            else
                AddWholeFrames<0>(sample, index, run, gains, out + i * 2, channels);
        }
        i += run;
        index += run;
        if (i == frames)
            break;
        // The last frame: its successor is the first when looping, itself otherwise.
        if (out != nullptr) {
            const Frame a = ReadFrame(sample, channels, index);
            const Frame b = ReadFrame(sample, channels, voice.loop ? 0 : index);
            out[i * 2] += gains.left * (a.left + (b.left - a.left) * fraction);
            out[i * 2 + 1] += gains.right * (a.right + (b.right - a.right) * fraction);
        }
        ++i;
        if (!voice.loop) {
            voice.position = static_cast<double>(count);
            return false;
        }
        index = 0;
    }
    voice.position = static_cast<double>(index);
    return true;
}

// Frames at any step, each read with its successor at the position's fraction, for a channel count
// known here (or given when Channels is 0). Out of line, and without a call between two wraps: inlined
// into the mix, or with the wrap's call in the loop, its position and gains lived on the stack, which
// made it twice as slow.
template <int Channels, typename Sample>
[[gnu::noinline]] bool InterpolateFrames(Voice& voice, const Sample& sample, size_t count, size_t frames, double step,
                                         StereoGains gains, float* out, int channels = Channels) {
    const int layout = Channels != 0 ? Channels : channels;
    const bool loop = voice.loop;
    const double end = static_cast<double>(count);
    double position = voice.position;
    for (size_t i = 0; i < frames;) {
        bool ended = false;
        for (; i < frames && !ended; ++i) {
            const size_t index = static_cast<size_t>(position);
            const float fraction = static_cast<float>(position - index);
            size_t next = index + 1;
            if (next >= count)
                next = loop ? 0 : count - 1;
            if (out != nullptr) {
                const Frame a = ReadFrame(sample, layout, index);
                const Frame b = ReadFrame(sample, layout, next);
                out[i * 2] += gains.left * (a.left + (b.left - a.left) * fraction);
                out[i * 2 + 1] += gains.right * (a.right + (b.right - a.right) * fraction);
            }
            position += step;
            ended = position >= end;
        }
        if (!ended)
            break;
        if (!loop) {
            voice.position = position;
            return false;
        }
        position = std::fmod(position, end);
    }
    voice.position = position;
    return true;
}

template <typename Sample>
bool RenderSamples(Voice& voice, const Sample& sample, int channels, size_t frames, double step, StereoGains gains,
                   float* out) {
    const size_t count = voice.sound->samples->Frames();
    if (step == 1.0 && count > 0 && voice.position >= 0.0 && voice.position < static_cast<double>(count) &&
        voice.position == std::floor(voice.position))
        return RenderWholeSteps(voice, sample, channels, frames, gains, out);
    if (channels == 1)
        return InterpolateFrames<1>(voice, sample, count, frames, step, gains, out);
    if (channels == 2)
        return InterpolateFrames<2>(voice, sample, count, frames, step, gains, out);
    return InterpolateFrames<0>(voice, sample, count, frames, step, gains, out, channels);
}

bool RenderSampleVoice(Voice& voice, size_t frames, double step, StereoGains gains, float* out) {
    const SampleData& data = *voice.sound->samples;
    if (data.format == FMOD_SOUND_FORMAT_PCMFLOAT) {
        const float* values = reinterpret_cast<const float*>(data.bytes.data());
        return RenderSamples(
            voice, [values](size_t i) { return values[i]; }, data.channels, frames, step, gains, out);
    }
    const uint8_t* bytes = data.bytes.data();
    const FMOD_SOUND_FORMAT format = data.format;
    const int size = BytesPerSample(format);
    return RenderSamples(
        voice, [bytes, format, size](size_t i) { return RawSampleValue(format, bytes + i * size); }, data.channels,
        frames, step, gains, out);
}

// Renders from a stream's window, taking frames from its ring as it goes; a starving stream holds its
// place and plays silence. A mix that is not in real time decodes what it lacks itself. False once the
// stream has ended.
bool RenderStreamVoice(Voice& voice, size_t frames, double step, StereoGains gains, float* out, bool decodeHere) {
    StreamState& stream = *voice.sound->stream;
    const int channels = stream.Channels();
    const size_t wanted = static_cast<size_t>(voice.position + step * static_cast<double>(frames)) + 2;
    size_t have = voice.window.size() / channels;
    if (have < wanted) {
        if (decodeHere && stream.AvailableFrames() < wanted - have)
            stream.Fill();
        voice.window.resize(wanted * channels);
        const size_t pulled = stream.Pull(voice.window.data() + have * channels, wanted - have);
        have += pulled;
        voice.streamTaken += pulled;
        voice.window.resize(have * channels);
    }
    const float* values = voice.window.data();
    for (size_t i = 0; i < frames; ++i) {
        const size_t index = static_cast<size_t>(voice.position);
        if (index + 1 >= have)
            break;
        if (out != nullptr) {
            const float fraction = static_cast<float>(voice.position - index);
            const auto sample = [values](size_t at) { return values[at]; };
            const Frame a = ReadFrame(sample, channels, index);
            const Frame b = ReadFrame(sample, channels, index + 1);
            out[i * 2] += gains.left * (a.left + (b.left - a.left) * fraction);
            out[i * 2 + 1] += gains.right * (a.right + (b.right - a.right) * fraction);
        }
        voice.position += step;
    }
    const size_t played = std::min(static_cast<size_t>(voice.position), have > 0 ? have - 1 : 0);
    voice.window.erase(voice.window.begin(), voice.window.begin() + static_cast<ptrdiff_t>(played * channels));
    voice.position -= static_cast<double>(played);
    return !(stream.Finished() && voice.window.size() / channels <= 1);
}

StereoGains VoiceGains(const SystemCore& core, const Voice& voice) {
    StereoGains gains{voice.volume, voice.volume};
    if (voice.is3D) {
        const StereoGains spatial = Spatialise(core.listener, core.settings, voice.position3D, voice.minDistance,
                                               voice.maxDistance, voice.headRelative);
        gains.left *= spatial.left;
        gains.right *= spatial.right;
    }
    return gains;
}

float GroupPitch(const GroupState* group) {
    float pitch = 1.0f;
    for (; group != nullptr; group = group->parent)
        pitch *= group->pitch;
    return pitch;
}

// Beyond the software channel count, the least important voices play on unheard.
void ChooseAudible(const SystemCore& core, std::vector<Voice*>& playing, std::vector<bool>& audible) {
    audible.assign(playing.size(), true);
    if (playing.size() <= static_cast<size_t>(std::max(core.softwareChannels, 0)))
        return;
    std::vector<size_t> order(playing.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (playing[a]->priority != playing[b]->priority)
            return playing[a]->priority < playing[b]->priority;
        return playing[a]->volume > playing[b]->volume;
    });
    for (size_t i = static_cast<size_t>(std::max(core.softwareChannels, 0)); i < order.size(); ++i)
        audible[order[i]] = false;
}

void RunChain(GroupState& group, size_t frames) {
    // The chain runs from the unit farthest from the head to the nearest, as the sound flows.
    for (FMOD::DSP* dsp : group.chain) {
        DspState& unit = dsp->State();
        if (!unit.active) {
            std::fill(group.buffer.begin(), group.buffer.end(), 0.0f);
            return;
        }
        if (!unit.bypass && unit.processor != nullptr)
            unit.processor->Process(group.buffer.data(), frames);
    }
}

void MixGroup(GroupState& group, size_t frames) {
    for (GroupState* child : group.children) {
        MixGroup(*child, frames);
        for (size_t i = 0; i < frames * 2; ++i)
            group.buffer[i] += child->buffer[i];
    }
    RunChain(group, frames);
    const float gain = group.mute || !group.head->State().active ? 0.0f : group.volume;
    for (size_t i = 0; i < frames * 2; ++i)
        group.buffer[i] *= gain;
}

void ClearBuffers(GroupState& group, size_t frames) {
    group.buffer.assign(frames * 2, 0.0f);
    for (GroupState* child : group.children)
        ClearBuffers(*child, frames);
}

float ZoneWeight(const SystemCore& core, const ReverbZone& zone) {
    const float dx = core.listener.position.x - zone.position.x;
    const float dy = core.listener.position.y - zone.position.y;
    const float dz = core.listener.position.z - zone.position.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance <= zone.minDistance)
        return 1.0f;
    if (distance >= zone.maxDistance || zone.maxDistance <= zone.minDistance)
        return 0.0f;
    return (zone.maxDistance - distance) / (zone.maxDistance - zone.minDistance);
}

// Positioned reverbs near the listener take over from the global one as the listener nears them.
void AddReverbs(SystemCore& core, const float* dry, float* out, size_t frames) {
    float zoneWeights = 0.0f;
    for (ReverbZone* zone : core.zones) {
        if (!zone->active)
            continue;
        const float weight = ZoneWeight(core, *zone);
        if (weight <= 0.0f || zone->reverb.IsSilent())
            continue;
        zone->reverb.Process(dry, out, frames, weight);
        zoneWeights += weight;
    }
    const float globalShare = std::max(0.0f, 1.0f - zoneWeights);
    if (globalShare > 0.0f && !core.reverb.IsSilent())
        core.reverb.Process(dry, out, frames, globalShare);
}

}  // namespace

namespace {

// Frames of the sound a frame of the mix advances, held to what a sound can ask (eight octaves up): a
// group pitch without bound made it infinite or NaN, and the next read landed far outside the sound.
double VoiceStep(const Voice& voice) {
    constexpr double kMaxStep = 256.0;
    const double step = static_cast<double>(voice.frequency) * GroupPitch(voice.group) / kMixRate;
    // An infinite step plays as fast as a sound can, so a one-shot still ends; only NaN (an infinite
    // pitch against a frequency of 0) holds the voice.
    return std::isnan(step) ? 0.0 : std::clamp(step, -kMaxStep, kMaxStep);
}

void RenderBlock(SystemCore& core, float* out, size_t frames) {
    std::fill(out, out + frames * kMixChannels, 0.0f);
    if (!core.initialised || core.suspended || core.master == nullptr)
        return;
    GroupState& master = core.master->State();
    ClearBuffers(master, frames);
    std::vector<Voice*> playing;
    for (Voice& voice : core.voices)
        if (voice.handle != nullptr && !voice.paused && !GroupPaused(voice.group))
            playing.push_back(&voice);
    std::vector<bool> audible;
    ChooseAudible(core, playing, audible);
    const bool decodeHere =
        core.outputType == FMOD_OUTPUTTYPE_NOSOUND_NRT || core.outputType == FMOD_OUTPUTTYPE_WAVWRITER_NRT;
    for (size_t i = 0; i < playing.size(); ++i) {
        Voice& voice = *playing[i];
        const double step = VoiceStep(voice);
        const bool heard = audible[i] && !voice.mute && !GroupMuted(voice.group);
        float* target = heard ? voice.group->buffer.data() : nullptr;
        const StereoGains gains = VoiceGains(core, voice);
        const bool going = voice.sound->stream != nullptr
                               ? RenderStreamVoice(voice, frames, step, gains, target, decodeHere)
                               : RenderSampleVoice(voice, frames, step, gains, target);
        if (!going)
            StopVoice(voice);
    }
    MixGroup(master, frames);
    std::memcpy(out, master.buffer.data(), sizeof(float) * frames * kMixChannels);
    AddReverbs(core, master.buffer.data(), out, frames);
    if (!core.head->State().active)
        std::fill(out, out + frames * kMixChannels, 0.0f);
}

}  // namespace

void RenderMix(SystemCore& core, float* out, size_t frames) {
    LibraryGuard guard(LibraryLock());
    // In blocks of the DSP buffer's length, whatever the caller asks for at once: a stream's ring
    // holds less than a long block would take.
    for (size_t done = 0; done < frames; done += kDspBlockFrames)
        RenderBlock(core, out + done * kMixChannels, std::min<size_t>(kDspBlockFrames, frames - done));
}

}  // namespace fmodstandin
