/*
 * Runs voice capture from the driver to the encoder. Init makes the capture sound, encoder and
 * frame buffer; Start lets the driver write into the sound as a ring; each Update copies out what
 * was written since the last one and feeds it to the frames; Stop ends recording and releases all
 * that Init made, so another Init must come before the next Start. The recording flag, capture
 * pointer and read position are shared by these steps and change under the audio lock.
 */
#include "engine/audio/module/voice_recorder.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/audio/codecs/voice_encoders.h"
#include "engine/audio/module/audio.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"

namespace zubo::audio {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int kDriver = 0;
constexpr FMOD_MODE kCaptureMode = FMOD_2D | FMOD_SOFTWARE | FMOD_OPENUSER;
constexpr int32_t kCaptureSeconds = 4;
constexpr int32_t kBytesPerSample = 2;

}  // namespace

VoiceRecorder::VoiceRecorder(Audio& audio) : audio(audio) {}

VoiceRecorder::~VoiceRecorder() { ReleaseCapture(); }

void VoiceRecorder::Release() {
    // Stop returns early when nothing is recording, so a recorder that was only initialized is
    // cleaned up by the destructor's ReleaseCapture instead.
    Stop();
    audio.ForgetRecorder(this);
    delete this;
}

IAudioEncoder* VoiceRecorder::GetEncoder() { return encoder.get(); }

void VoiceRecorder::SetGain(float value) {
    if (!std::isfinite(value)) {
        common::LogWarning("Voice gain %f refused, it stays %f", value, gain);
        return;
    }
    gain = value;
}

bool VoiceRecorder::Init(int32_t channels, int32_t sampleRate, const char* codec) {
    Guard guard(audio.Lock());
    // A capture left from an earlier Init blocks a new one, which would otherwise overwrite the
    // pointer and leak the sound.
    if (capture != nullptr || recording) {
        common::LogWarning("Voice recording has been initialized or started.");
        return false;
    }
    if (channels != 1 && channels != 2) {
        common::LogWarning("Only 1 or 2 channel is supported for voice recording.");
        return false;
    }
    FMOD::System* system = audio.GetFModSystem();
    if (system == nullptr) {
        common::LogWarning("FMod System not found for recording voice.");
        return false;
    }
    int drivers = 0;
    if (system->getRecordNumDrivers(&drivers) != FMOD_OK || drivers <= 0) {
        common::LogWarning("Cannot find any record driver on this deface!");
        return false;
    }
    bool busy = false;
    if (system->isRecording(kDriver, &busy) == FMOD_OK && busy) {
        common::LogWarning("Voice has already been recording!");
        return false;
    }
    std::unique_ptr<AudioEncoder> made = MakeVoiceEncoder(codec);
    // A codec with a native rate overrides the requested one; 0 means it has none. The limit below
    // also keeps the byte length in range: 2 channels * 192000 * 2 bytes * 4 seconds is 3072000.
    const int32_t captureRate = made->NativeRate() != 0 ? made->NativeRate() : sampleRate;
    if (captureRate <= 0 || captureRate > kHighestRate) {
        common::LogWarning("Voice recording at %d Hz is not supported.", captureRate);
        return false;
    }
    captureInfo = {};
    captureInfo.cbsize = sizeof(captureInfo);
    captureInfo.length = static_cast<unsigned int>(channels * captureRate * kBytesPerSample * kCaptureSeconds);
    captureInfo.numchannels = channels;
    captureInfo.defaultfrequency = captureRate;
    captureInfo.format = FMOD_SOUND_FORMAT_PCM16;
    const FMOD_RESULT created = system->createSound(nullptr, kCaptureMode, &captureInfo, &capture);
    if (created != FMOD_OK) {
        common::LogWarning("[FMOD] (%d) %s", static_cast<int>(created), FMOD_ErrorString(created));
        capture = nullptr;
        return false;
    }
    // Measured in sample frames, the unit of the record position: four seconds at 16000 Hz give
    // 64000, whatever the channel count.
    capture->getLength(&captureLength, FMOD_TIMEUNIT_PCM);
    made->SetSampleRate(sampleRate);
    made->SetBitsPerSample(16);
    made->SetChannels(1);
    // Stored in the member before its Init so that ReleaseCapture can undo encoder and capture
    // sound together on failure.
    encoder = std::move(made);
    if (!encoder->Init()) {
        ReleaseCapture();
        common::LogWarning("Init %s audio encoder failed", codec != nullptr ? codec : "");
        return false;
    }
    frames = std::make_unique<VoiceFrames>(encoder->GetFrameSize());
    lastPosition = 0;
    return true;
}

bool VoiceRecorder::Start() {
    Guard guard(audio.Lock());
    FMOD::System* system = audio.GetFModSystem();
    if (recording || system == nullptr || capture == nullptr)
        return false;
    int drivers = 0;
    const FMOD_RESULT counted = system->getRecordNumDrivers(&drivers);
    if (counted != FMOD_OK) {
        common::LogWarning("Failed to get voice driver number %s", FMOD_ErrorString(counted));
        return false;
    }
    // The driver may refuse at first; it is asked once per driver the system lists.
    for (int attempt = 0; attempt < drivers; ++attempt) {
        // The last argument makes recording loop, so the driver wraps to the start of the sound
        // and overwrites old samples.
        if (system->recordStart(kDriver, capture, true) == FMOD_OK) {
            recording = true;
            lastPosition = 0;
            return true;
        }
    }
    return false;
}

void VoiceRecorder::Stop() {
    Guard guard(audio.Lock());
    FMOD::System* system = audio.GetFModSystem();
    if (!recording || system == nullptr)
        return;
    recording = false;
    if (capture != nullptr)
        CheckFmod("VoiceRecorder::Stop", system->recordStop(kDriver));
    ReleaseCapture();
}

// The capture pointer is dropped without a release, as the sound is already gone. Encoder and
// frames stay until ReleaseCapture or a new Init replaces them.
void VoiceRecorder::ForgetSystem() {
    capture = nullptr;
    recording = false;
}

void VoiceRecorder::ReleaseCapture() {
    Guard guard(audio.Lock());
    if (capture != nullptr && audio.GetFModSystem() != nullptr)
        capture->release();
    capture = nullptr;
    if (encoder != nullptr) {
        // Stays empty when there are no frames, since the lock lives inside them. This scope must
        // end before frames.reset(), or the mutex would be destroyed while held.
        std::unique_lock<std::mutex> encoding;
        if (frames != nullptr)
            encoding = std::unique_lock<std::mutex>(frames->EncoderLock());
        encoder->Close();
    }
    encoder.reset();
    frames.reset();
}

void VoiceRecorder::Update() {
    std::vector<int16_t> captured;
    int channels = 0;
    {
        Guard guard(audio.Lock());
        FMOD::System* system = audio.GetFModSystem();
        if (!recording || encoder == nullptr || frames == nullptr || capture == nullptr || system == nullptr ||
            captureLength == 0)
            return;
        unsigned int position = 0;
        if (!FmodOk("VoiceRecorder::Update", system->getRecordPosition(kDriver, &position)))
            return;
        position %= captureLength;
        // Signed 64-bit, so that a wrapped position shows as negative. With a length of 64000,
        // last 63000 and position 1000, the difference is -62000 and the correction gives 2000 new
        // frames. Whole laps cannot be seen, so Update has to run more often than every four
        // seconds.
        int64_t count = int64_t{position} - int64_t{lastPosition};
        if (count < 0)
            count += captureLength;
        if (count == 0)
            return;
        capture->getFormat(nullptr, nullptr, &channels, nullptr);
        if (channels <= 0)
            return;
        const auto frameBytes = static_cast<int64_t>(channels) * kBytesPerSample;
        void* first = nullptr;
        void* second = nullptr;
        unsigned int firstBytes = 0;
        unsigned int secondBytes = 0;
        // The library locks in bytes and splits a range that runs past the end. In mono, 2000
        // frames from 63000 of 64000 are 4000 bytes from offset 126000: 2000 in the first part and
        // 2000 from the start of the sound in the second.
        const FMOD_RESULT locked =
            capture->lock(static_cast<unsigned int>(lastPosition * frameBytes),
                          static_cast<unsigned int>(count * frameBytes), &first, &second, &firstBytes, &secondBytes);
        if (locked != FMOD_OK) {
            common::LogWarning("Failed to lock voice sound %s", FMOD_ErrorString(locked));
            return;
        }
        captured.resize((firstBytes + secondBytes) / kBytesPerSample);
        std::memcpy(captured.data(), first, firstBytes);
        if (second != nullptr)
            std::memcpy(reinterpret_cast<uint8_t*>(captured.data()) + firstBytes, second, secondBytes);
        capture->unlock(first, second, firstBytes, secondBytes);
        // Moved only after the copy, so a failed lock leaves the same samples for the next Update.
        lastPosition = position;
    }
    // Works on the copy, after the sound is unlocked and the audio lock released, so encoding does
    // not hold up other users of that lock.
    frames->Feed(captured.data(), captured.size(), channels, gain, *encoder);
}

}  // namespace zubo::audio
