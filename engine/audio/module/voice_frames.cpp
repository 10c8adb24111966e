/*
 * Picks the first channel out of interleaved samples, gathers a frame across Feed calls, and
 * scales and encodes it once it is full.
 */
#include "engine/audio/module/voice_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zubo::audio {
namespace {

constexpr float kLoudest = 32767.0f;

int16_t ToSample(float value) {
    // The negated comparison also catches NaN, which becomes 0.
    if (!(value > -32768.0f))
        return value < 0.0f ? -32768 : 0;
    return static_cast<int16_t>(std::min(value, kLoudest));
}

}  // namespace

void VoiceFrames::Feed(const int16_t* samples, size_t count, int32_t channels, float gain, IAudioEncoder& encoder) {
    const auto step = static_cast<size_t>(channels);
    // Trailing samples that do not make up a whole group of channels are dropped.
    for (size_t at = 0; at + step <= count; at += step) {
        const int16_t sample = samples[at];
        frame.samples[frame.count++] = sample;
        peak = std::max(peak, std::abs(int32_t{sample}));
        if (frame.IsFull())
            EncodeFrame(gain, encoder);
    }
}

void VoiceFrames::EncodeFrame(float gain, IAudioEncoder& encoder) {
    float applied = gain;
    // Only the magnitude is capped, the sign is kept: peak 20000 at gain -2 would reach 40000, so
    // applied becomes -1.63835 and the peak lands on 32767.
    if (peak > 0 && static_cast<float>(peak) * std::fabs(applied) > kLoudest)
        applied = std::copysign(kLoudest / static_cast<float>(peak), applied);
    if (applied != 1.0f)
        for (uint32_t i = 0; i < frame.count; ++i)
            frame.samples[i] = ToSample(static_cast<float>(frame.samples[i]) * applied);
    {
        std::lock_guard<std::mutex> encoding(encoderLock);
        encoder.Encode(frame);
    }
    frame.count = 0;
    peak = 0;
}

}  // namespace zubo::audio
