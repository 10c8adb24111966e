/*
 * Adds a reverb tail to interleaved stereo. Process writes each input frame into a circular delay
 * line and reads it back at two distances: the early tap goes straight to the output, while the
 * late tap feeds the side's parallel combs, whose sum runs through its all-passes in series.
 * Configure and ConfigureRoom set only gains, delays and comb coefficients, so the sound already
 * in the lines carries on across a change; Clear is what empties it.
 */
#include "platform/fmod/schroeder_reverb.h"

#include <algorithm>
#include <cmath>

namespace fmodstandin {
namespace {

// Comb and all-pass lengths in seconds; the right side's are a little longer, so the sides decorrelate.
constexpr float kCombSeconds[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
constexpr float kAllPassSeconds[2] = {0.0050f, 0.0017f};
constexpr float kStereoSpread = 0.00052f;
constexpr float kAllPassGain = 0.7f;
constexpr float kMaxPreDelay = 0.4f;

// Hundredths of a decibel to linear gain: -2000 gives 0.1, and -10000 or less is full silence.
float Millibels(int value) { return value <= -10000 ? 0.0f : std::pow(10.0f, value / 2000.0f); }

}  // namespace

SchroederReverb::SchroederReverb(int rate) : rate(rate) {
    // Two frames longer than the longest delay, so neither tap can reach back past the whole line;
    // doubled for the two channels.
    delayLine.assign(static_cast<size_t>(kMaxPreDelay * rate + 2) * 2, 0.0f);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i)
            combs[side][i].line.assign(static_cast<size_t>((kCombSeconds[i] + side * kStereoSpread) * rate), 0.0f);
        for (int i = 0; i < 2; ++i)
            allPasses[side][i].line.assign(static_cast<size_t>((kAllPassSeconds[i] + side * kStereoSpread) * rate),
                                           0.0f);
    }
}

void SchroederReverb::SetDecay(float decaySeconds, float hfRatio) {
    const float decay = std::clamp(decaySeconds, 0.1f, 20.0f);
    // A high-frequency ratio below 1 damps the tail's highs; the one-pole in each comb's loop does it.
    const float damping = std::clamp(1.0f - hfRatio, 0.0f, 0.9f) * 0.6f;
    for (auto& side : combs) {
        for (Comb& comb : side) {
            const float seconds = static_cast<float>(comb.line.size()) / rate;
            // Each trip round the loop loses its share of 60 dB over the decay time. A 0.03 s line
            // with a 1.5 s decay gets about 0.871, and 50 trips bring the level to 0.001.
            comb.feedback = std::pow(10.0f, -3.0f * seconds / decay);
            comb.damping = damping;
        }
    }
}

void SchroederReverb::Configure(const FMOD_REVERB_PROPERTIES& properties) {
    const float room = Millibels(properties.Room);
    earlyGain = room * Millibels(properties.Reflections);
    // Four combs are summed per side, so the quarter brings the tail back to the scale of one.
    lateGain = room * Millibels(properties.Reverb) * 0.25f;
    const float early = std::clamp(properties.ReflectionsDelay, 0.0f, 0.3f);
    // The late delay counts from the first reflection, hence the sum, capped at what the delay
    // line holds.
    const float late = std::clamp(properties.ReflectionsDelay + properties.ReverbDelay, 0.0f, kMaxPreDelay);
    earlyDelay = static_cast<size_t>(early * rate);
    lateDelay = static_cast<size_t>(late * rate);
    SetDecay(properties.DecayTime, properties.DecayHFRatio);
}

void SchroederReverb::ConfigureRoom(float roomSize, float damping, float wet) {
    earlyGain = 0.0f;
    lateGain = std::clamp(wet, 0.0f, 1.0f) * 0.25f;
    earlyDelay = 0;
    lateDelay = static_cast<size_t>(0.01f * rate);
    // Room size 0 to 1 maps to a decay of 0.2 to 6.2 s. Damping is inverted because SetDecay
    // expects a high-frequency ratio, where lower means duller.
    SetDecay(0.2f + std::clamp(roomSize, 0.0f, 1.0f) * 6.0f, 1.0f - std::clamp(damping, 0.0f, 1.0f));
}

void SchroederReverb::Clear() {
    std::fill(delayLine.begin(), delayLine.end(), 0.0f);
    for (auto& side : combs)
        for (Comb& comb : side) {
            std::fill(comb.line.begin(), comb.line.end(), 0.0f);
            // The one-pole filter's memory is part of the tail too and would leak into the next
            // sound.
            comb.filtered = 0.0f;
        }
    for (auto& side : allPasses)
        for (AllPass& pass : side)
            std::fill(pass.line.begin(), pass.line.end(), 0.0f);
}

void SchroederReverb::Process(const float* input, float* out, size_t frames, float send) {
    const size_t lineFrames = delayLine.size() / 2;
    for (size_t frame = 0; frame < frames; ++frame) {
        delayLine[delayIndex * 2] = input[frame * 2];
        delayLine[delayIndex * 2 + 1] = input[frame * 2 + 1];
        // Adding the line length first keeps the unsigned subtraction from wrapping: index 5 with
        // a delay of 480 in 19202 frames reads 18727. A delay of 0 reads the frame just stored, so
        // the store must come first.
        const size_t early = (delayIndex + lineFrames - earlyDelay) % lineFrames;
        const size_t late = (delayIndex + lineFrames - lateDelay) % lineFrames;
        for (int side = 0; side < 2; ++side) {
            const float lateIn = delayLine[late * 2 + side];
            float sum = 0.0f;
            for (Comb& comb : combs[side]) {
                const float delayed = comb.line[comb.index];
                comb.filtered = delayed * (1.0f - comb.damping) + comb.filtered * comb.damping;
                // Written after the old value is read from the same slot, which makes the delay
                // exactly the line's length.
                comb.line[comb.index] = lateIn + comb.filtered * comb.feedback;
                comb.index = (comb.index + 1) % comb.line.size();
                sum += delayed;
            }
            for (AllPass& pass : allPasses[side]) {
                const float delayed = pass.line[pass.index];
                const float fed = sum + delayed * kAllPassGain;
                pass.line[pass.index] = fed;
                pass.index = (pass.index + 1) % pass.line.size();
                // Works out to 0.51 times the delayed value minus 0.7 times the input, which
                // spreads echoes in time while passing all frequencies at equal level.
                sum = delayed - fed * kAllPassGain;
            }
            out[frame * 2 + side] += send * (earlyGain * delayLine[early * 2 + side] + lateGain * sum);
        }
        delayIndex = (delayIndex + 1) % lineFrames;
    }
}

}  // namespace fmodstandin
