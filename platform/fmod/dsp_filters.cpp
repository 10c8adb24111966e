/*
 * Filters interleaved stereo blocks in place with a low or high pass, an echo or a reverb, and
 * leaves the sound alone for other types. The base class checks and stores parameter values, then
 * calls OnChange, where a unit turns them into coefficients or lengths ahead of Process. A base
 * constructor cannot reach a derived OnChange, so units with derived values call it at the end of
 * their own constructors. Nothing here locks, so SetParameter and Process must not run at the same
 * time on one unit.
 */
#include "platform/fmod/dsp_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/fmod/schroeder_reverb.h"

namespace fmodstandin {
namespace {

// Parameters of a type the stand-in passes through.
constexpr int kPassThroughParameters = 16;

// A second-order section of the audio cookbook, one state per side.
class Biquad final : public DspProcessor {
public:
    // Parameter 0 is the cutoff in Hz and parameter 1 the resonance.
    Biquad(bool highPass, int rate)
        : DspProcessor({{10.0f, 22000.0f, 5000.0f}, {1.0f, 10.0f, 1.0f}}), highPass(highPass), rate(rate) {
        OnChange();
    }

    void Process(float* frames, size_t count) override {
        for (size_t i = 0; i < count; ++i) {
            for (int side = 0; side < 2; ++side) {
                // Each side keeps its own history; a shared one would leak left into right.
                State& s = state[side];
                const float x = frames[i * 2 + side];
                const float y = b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2;
                // The older values shift first, or x1 and y1 would be overwritten before they were
                // saved.
                s.x2 = s.x1;
                s.x1 = x;
                s.y2 = s.y1;
                s.y1 = y;
                frames[i * 2 + side] = y;
            }
        }
    }

private:
    struct State {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    void OnChange() override {
        // The cutoff is held below half the sample rate, where the formulas stop working: at 22050
        // Hz the cap is 10804.5 Hz.
        const double cutoff = std::min<double>(parameters[0], rate * 0.49);
        // Resonance 1 becomes a q of about 0.707, the flattest response without a peak at the
        // cutoff.
        const double q = parameters[1] / std::numbers::sqrt2;
        const double w = 2.0 * std::numbers::pi * cutoff / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cosw = std::cos(w);
        const double a0 = 1.0 + alpha;
        // With this gain a constant input passes the low pass unchanged and the high pass not at
        // all. Dividing by a0 below lets Process leave the output's own factor at 1.
        const double side = highPass ? (1.0 + cosw) / 2.0 : (1.0 - cosw) / 2.0;
        b0 = static_cast<float>(side / a0);
        b1 = static_cast<float>((highPass ? -(1.0 + cosw) : 1.0 - cosw) / a0);
        b2 = b0;
        a1 = static_cast<float>(-2.0 * cosw / a0);
        a2 = static_cast<float>((1.0 - alpha) / a0);
    }

    bool highPass;
    int rate;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    std::array<State, 2> state{};
};

// A delay line fed back into itself by the decay ratio, mixed with the dry sound.
class Echo final : public DspProcessor {
public:
    explicit Echo(int rate)
        : DspProcessor({{10.0f, 5000.0f, 500.0f},
                        {0.0f, 1.0f, 0.5f},
                        {0.0f, 16.0f, 0.0f},
                        {0.0f, 1.0f, 1.0f},
                        {0.0f, 1.0f, 1.0f}}),
          rate(rate) {
        // Sized once for the longest delay of 5 seconds, so a later change moves the length
        // without reallocating. At 48000 Hz that is 240001 frames, or 480002 floats.
        line.assign(static_cast<size_t>(5.0f * rate + 1) * 2, 0.0f);
        OnChange();
    }

    void Process(float* frames, size_t count) override {
        const float decay = parameters[1];
        const float dry = parameters[3];
        const float wet = parameters[4];
        for (size_t i = 0; i < count; ++i) {
            for (int side = 0; side < 2; ++side) {
                float& delayed = line[index * 2 + side];
                const float x = frames[i * 2 + side];
                // Copied first, since the next line overwrites the slot through the reference.
                const float echo = delayed;
                delayed = x + echo * decay;
                frames[i * 2 + side] = dry * x + wet * echo;
            }
            // Both sides share the index, so it advances once per frame.
            index = (index + 1) % length;
        }
    }

private:
    void OnChange() override {
        // Turns milliseconds into frames: 500 ms at 48000 Hz is 24000. The length is at least 1
        // because Process takes a remainder by it, and the index is wrapped in case the line got
        // shorter.
        length = std::max<size_t>(1, static_cast<size_t>(parameters[0] / 1000.0f * rate));
        index %= length;
    }

    int rate;
    std::vector<float> line;
    size_t length = 1;
    size_t index = 0;
};

// The reverb unit: room size, damping, wet and dry levels (width and mode are kept).
class ReverbUnit final : public DspProcessor {
public:
    explicit ReverbUnit(int rate)
        : DspProcessor({{0.0f, 1.0f, 0.5f},
                        {0.0f, 1.0f, 0.5f},
                        {0.0f, 1.0f, 0.33f},
                        {0.0f, 1.0f, 0.66f},
                        {0.0f, 1.0f, 1.0f},
                        {0.0f, 1.0f, 0.0f}}),
          reverb(rate) {
        OnChange();
    }

    void Process(float* frames, size_t count) override {
        wetBuffer.assign(count * 2, 0.0f);
        // The wet part goes to its own buffer because frames still holds the dry input, which is
        // scaled afterwards.
        reverb.Process(frames, wetBuffer.data(), count, 1.0f);
        const float dry = parameters[3];
        for (size_t i = 0; i < count * 2; ++i)
            frames[i] = frames[i] * dry + wetBuffer[i];
    }

private:
    void OnChange() override { reverb.ConfigureRoom(parameters[0], parameters[1], parameters[2]); }

    SchroederReverb reverb;
    std::vector<float> wetBuffer;
};

class PassThrough final : public DspProcessor {
public:
    // The wide ranges let a program set nearly any value and read it back.
    PassThrough() : DspProcessor(std::vector<Range>(kPassThroughParameters, Range{-1e9f, 1e9f, 0.0f})) {}
    void Process(float*, size_t) override {}
};

}  // namespace

DspProcessor::DspProcessor(std::vector<Range> ranges) : ranges(std::move(ranges)) {
    // Reads the member through this->, as the argument of the same name has been moved from.
    for (const Range& range : this->ranges)
        parameters.push_back(range.initial);
}

bool DspProcessor::SetParameter(int index, float value) {
    // The finite check is needed for NaN, which would pass both range comparisons below. Values
    // out of range are refused, not clamped, and the old value stays.
    if (index < 0 || index >= ParameterCount() || !std::isfinite(value))
        return false;
    const Range& range = ranges[static_cast<size_t>(index)];
    if (value < range.minimum || value > range.maximum)
        return false;
    parameters[static_cast<size_t>(index)] = value;
    OnChange();
    return true;
}

std::unique_ptr<DspProcessor> MakeDspProcessor(FMOD_DSP_TYPE type, int rate) {
    switch (type) {
        case FMOD_DSP_TYPE_LOWPASS:
        case FMOD_DSP_TYPE_LOWPASS_SIMPLE:
            return std::make_unique<Biquad>(false, rate);
        case FMOD_DSP_TYPE_HIGHPASS:
        case FMOD_DSP_TYPE_HIGHPASS_SIMPLE:
            return std::make_unique<Biquad>(true, rate);
        case FMOD_DSP_TYPE_ECHO:
            return std::make_unique<Echo>(rate);
        case FMOD_DSP_TYPE_REVERB:
            return std::make_unique<ReverbUnit>(rate);
        default:
            return std::make_unique<PassThrough>();
    }
}

}  // namespace fmodstandin
