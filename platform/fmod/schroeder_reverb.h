#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

// A Schroeder reverberator for stereo frames at the mixer's rate: an early reflection tap, four
// damped feedback combs a side for the late tail, two all-passes to diffuse it. It adds only the
// wet signal to what it is given.
class SchroederReverb {
public:
    explicit SchroederReverb(int rate);

    // Takes its level, decay and delays from the library's reverb properties.
    void Configure(const FMOD_REVERB_PROPERTIES& properties);
    // Takes them from the reverb unit's parameters: room size and damping 0 to 1.
    void ConfigureRoom(float roomSize, float damping, float wet);
    // Whether the properties leave nothing to hear.
    bool IsSilent() const { return earlyGain <= 0.0f && lateGain <= 0.0f; }
    // Reads input (interleaved stereo), adds send x wet into out.
    void Process(const float* input, float* out, size_t frames, float send);
    void Clear();

private:
    struct Comb {
        std::vector<float> line;
        size_t index = 0;
        float feedback = 0.0f;
        float damping = 0.0f;
        float filtered = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        size_t index = 0;
    };
    void SetDecay(float decaySeconds, float hfRatio);

    int rate;
    std::vector<float> delayLine;
    size_t delayIndex = 0;
    size_t earlyDelay = 0;
    size_t lateDelay = 0;
    float earlyGain = 0.0f;
    float lateGain = 0.0f;
    std::array<std::array<Comb, 4>, 2> combs;
    std::array<std::array<AllPass, 2>, 2> allPasses;
};

}  // namespace fmodstandin
