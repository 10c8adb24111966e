#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace zubo::testing {

// The amplitude of one frequency on one side of interleaved stereo at 48 kHz, by correlation over
// frames [from, to).
inline double ToneAmplitude(const std::vector<float>& frames, double frequency, int side = 0, size_t from = 0,
                            size_t to = 0) {
    const size_t end = to == 0 ? frames.size() / 2 : to;
    double real = 0.0;
    double imaginary = 0.0;
    for (size_t i = from; i < end; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / 48000.0;
        real += frames[i * 2 + side] * std::cos(phase);
        imaginary += frames[i * 2 + side] * std::sin(phase);
    }
    return 2.0 * std::sqrt(real * real + imaginary * imaginary) / static_cast<double>(end - from);
}

// The RMS of one side over frames [from, to).
inline double Rms(const std::vector<float>& frames, size_t from, size_t to, int side = 0) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(frames[i * 2 + side]) * frames[i * 2 + side];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

}  // namespace zubo::testing
