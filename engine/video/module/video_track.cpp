#include "engine/video/module/video_track.h"

#include <cstdio>
#include <cstring>

#include "engine/audio/i_audio.h"
#include "engine/utils/log_front.h"
#include "platform/avifile/avifile.h"

namespace zubo::video {
namespace {

// The audio module's group of videos' tracks.
constexpr int32_t kVideoChannelGroup = 2;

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

void VideoTrack::Play() {
    if (!HasSound()) {
        return;
    }
    if (sound->IsPlaying()) {
        sound->SetPaused(false);
    } else {
        sound->Play();
    }
}

void VideoTrack::Pause() {
    if (HasSound()) {
        sound->SetPaused(true);
    }
}

}  // namespace zubo::video
