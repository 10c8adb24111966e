#include "engine/video/module/video_track.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/audio/i_audio.h"
#include "engine/utils/log_front.h"
#include "platform/avifile/avifile.h"

namespace zubo::video {
namespace {

// The audio module's group of videos' tracks.
constexpr int32_t kVideoChannelGroup = 2;
// How often a playing track's position is compared with the picture's time.
constexpr uint32_t kFollowPeriodMs = 1000;

// Seconds as whole milliseconds, nearest first; negative and unknown times are 0.
uint32_t ToMs(double seconds) {
    if (!(seconds > 0.0)) {
        return 0;
    }
    return static_cast<uint32_t>(std::min(std::llround(seconds * 1000.0), static_cast<long long>(UINT32_MAX)));
}

// The sound library's format for the track's own; false for formats it does not take.
bool SoundFormatOf(const WAVEFORMATEX& format, int32_t* soundFormat) {
    switch (format.wFormatTag) {
        case WAVE_FORMAT_PCM:
            if (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) {
                *soundFormat = format.wBitsPerSample == 8 ? audio::RawSoundDescription::kFormatPcm8
                                                          : audio::RawSoundDescription::kFormatPcm16;
                return true;
            }
            return false;
        case WAVE_FORMAT_MPEG:
        case WAVE_FORMAT_MPEGLAYER3:
            *soundFormat = audio::RawSoundDescription::kFormatMpeg;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool VideoTrack::Open(PAVIFILE file, const std::string& path, audio::IAudio* audio) {
    const HRESULT found = AVIFileGetStream(file, &stream, streamtypeAUDIO, 0);
    if (found == AVIERR_NODATA) {
        return true;
    }
    if (found != AVIERR_OK) {
        common::LogError("AVIFileGetStream get audio stream failed, error code %d", found);
        return false;
    }
    return audio == nullptr || MakeSound(path, *audio);
}

bool VideoTrack::MakeSound(const std::string& path, audio::IAudio& audio) {
    const LONG first = AVIStreamStart(stream);
    LONG formatSize = 0;
    HRESULT result = AVIStreamReadFormat(stream, first, nullptr, &formatSize);
    if (result != AVIERR_OK) {
        common::LogError("AVIStreamReadFormat read audio format failed, error code %d", result);
        return false;
    }
    std::vector<uint8_t> record(static_cast<size_t>(formatSize));
    WAVEFORMATEX format{};
    result = AVIStreamReadFormat(stream, first, record.data(), &formatSize);
    if (result != AVIERR_OK || record.size() < sizeof(format)) {
        common::LogError("AVIStreamReadFormat read audio format failed, error code %d", result);
        return false;
    }
    std::memcpy(&format, record.data(), sizeof(format));
    audio::RawSoundDescription description;
    if (!SoundFormatOf(format, &description.format)) {
        common::LogError("video sound track of format 0x%04x, %d bits, cannot be played", format.wFormatTag,
                         format.wBitsPerSample);
        return false;
    }
    LONG bytes = 0;
    result = AVIStreamRead(stream, first, AVIStreamLength(stream), nullptr, 0, &bytes, nullptr);
    if (result != AVIERR_OK) {
        common::LogError("AVIStreamRead read audio stream failed, error code %d", result);
        return false;
    }
    if (bytes == 0) {
        return true;
    }
    data.resize(static_cast<size_t>(bytes));
    result = AVIStreamRead(stream, first, AVIStreamLength(stream), data.data(), bytes, nullptr, nullptr);
    if (result != AVIERR_OK) {
        common::LogError("Problem reading stream data, error code %d", result);
        data = {};
        return false;
    }
    description.length = static_cast<uint32_t>(bytes);
    description.sampleRate = static_cast<int32_t>(format.nSamplesPerSec);
    description.channels = format.nChannels;
    std::snprintf(description.name, sizeof(description.name), "%s", path.c_str());
    sound = audio.CreateSoundFromMemory(data.data(), description, kVideoChannelGroup);
    if (sound == nullptr) {
        common::LogError("audio CreateSound failed");
        data = {};
        return false;
    }
    return true;
}

void VideoTrack::Release() {
    if (sound != nullptr) {
        sound->Release();
        sound = nullptr;
    }
    if (stream != nullptr) {
        AVIStreamRelease(stream);
        stream = nullptr;
    }
}

void VideoTrack::SetPicture(double pictureDuration, double frameTime) {
    duration = pictureDuration;
    toleranceMs = std::max<uint32_t>(1, ToMs(frameTime));
}

void VideoTrack::SetLoop(bool on) {
    if (!HasSound()) {
        return;
    }
    // A track shorter than the picture stays silent to the picture's end and starts with its wrap,
    // rather than starting over early on its own.
    const uint32_t length = sound->GetLength();
    soundLoops = on && duration > 0.0 && (length == 0 || length + toleranceMs >= ToMs(duration));
    sound->SetLoop(soundLoops);
}

uint32_t VideoTrack::EndMs() {
    // A length of 0 is one the sound library does not know.
    uint32_t end = sound->GetLength();
    if (end == 0) {
        end = UINT32_MAX;
    }
    return duration > 0.0 ? std::min(end, ToMs(duration)) : end;
}

void VideoTrack::Play(double seconds, uint32_t now) {
    if (!HasSound()) {
        return;
    }
    lastCheck = now;
    const uint32_t at = ToMs(seconds);
    if (at >= EndMs()) {
        Stop();
        return;
    }
    sound->SetPosition(at);
    if (sound->IsPlaying()) {
        sound->SetPaused(false);
    } else {
        sound->Play();
    }
}

void VideoTrack::Pause() {
    if (HasSound() && sound->IsPlaying()) {
        sound->SetPaused(true);
    }
}

void VideoTrack::Stop() {
    if (HasSound() && sound->IsPlaying()) {
        sound->Stop();
    }
}

void VideoTrack::Wrap(double seconds, uint32_t now) {
    if (HasSound()) {
        lastCheck = now;
        PlaceAt(seconds);
    }
}

void VideoTrack::Follow(double seconds, uint32_t now) {
    if (HasSound() && static_cast<uint32_t>(now - lastCheck) >= kFollowPeriodMs) {
        lastCheck = now;
        PlaceAt(seconds);
    }
}

void VideoTrack::PlaceAt(double seconds) {
    const uint32_t at = ToMs(seconds);
    const uint32_t end = EndMs();
    if (at >= end) {
        Stop();
        return;
    }
    if (!sound->IsPlaying()) {
        // It ended ahead of the picture; at its very end it stays ended.
        if (static_cast<uint64_t>(at) + toleranceMs < end) {
            sound->SetPosition(at);
            sound->Play();
        }
        return;
    }
    const uint32_t position = sound->GetPosition();
    uint32_t off = position > at ? position - at : at - position;
    // A looping track just past its own wrap is as near the picture as it is to its end.
    const uint32_t length = sound->GetLength();
    if (soundLoops && length != 0 && off > length / 2) {
        off = length - std::min(off, length);
    }
    if (off > toleranceMs) {
        common::LogMessage(common::kLogLevelVerbose, "video sound track moved from %u ms to the picture's %u ms",
                           position, at);
        sound->SetPosition(at);
    }
}

}  // namespace zubo::video
