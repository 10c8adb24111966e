/*
 * Computes sample offsets and weights for the stage classes from a width and height in pixels,
 * keeping no state between calls. Offsets are pixel distances divided by the size, so both
 * dimensions must be non-zero, and the built-in blur weights come from NormalDensity.
 * EvaluateKernel instead takes its values from expression texts and can fail.
 */
#include "engine/render/pipeline/stage_parameters.h"

#include <cmath>
#include <numbers>

#include "engine/utils/expression_evaluator.h"

namespace zubo::render::stage_params {

namespace {

// AreaBlurKernel uses this sigma too, so changing it alters both effects.
constexpr float kBloomSigma = 0.8f;
constexpr float kBloomWeightScale = 0.4f;
constexpr float kBlurSigma = 2.0f;
constexpr int kBlurRadius = 6;
constexpr float kAreaBlurWeightScale = 0.2f;
constexpr int kAreaBlurRadius = 7;

// Interleaved x and y within the unit circle, so a scaled tap stays within one pixel of the
// centre.
constexpr std::array<float, 24> kPoissonTaps{-0.326212f, -0.405805f, -0.840144f, -0.073580f, -0.695914f, 0.457137f,
                                             -0.203345f, 0.620716f,  0.962340f,  -0.194983f, 0.473434f,  -0.480026f,
                                             0.519456f,  0.767022f,  0.185461f,  -0.893124f, 0.507431f,  0.064425f,
                                             0.896420f,  0.412458f,  -0.321940f, -0.932615f, -0.791559f, -0.597705f};

}  // namespace

// Sigma must not be zero. The peak, at x = 0, is about 0.399 / sigma: roughly 0.2 for sigma 2.
float NormalDensity(float x, float sigma) {
    const float variance = sigma * sigma;
    return 1.0f / std::sqrt(2.0f * std::numbers::pi_v<float> * variance) * std::exp(-x * x / (2.0f * variance));
}

BloomParams Bloom(float width, float height) {
    BloomParams params;
    const float du = 2.0f / width;
    const float dv = 2.0f / height;
    size_t at = 0;
    // A 4 x 4 grid centred on the sample, x varying slowest. At width 1000 du is 0.002 and the x
    // offsets are -0.003, -0.001, 0.001 and 0.003.
    for (int i = -2; i < 2; ++i) {
        for (int j = -2; j < 2; ++j) {
            params.downSampleOffsets[at++] = (i + 0.5f) * du;
            params.downSampleOffsets[at++] = (j + 0.5f) * dv;
        }
    }
    params.brightnessOffsets = {-0.5f * du, 0.5f * dv,  0.5f * du, 0.5f * dv,
                                -0.5f * du, -0.5f * dv, 0.5f * du, -0.5f * dv};
    for (int i = 0; i < 5; ++i) {
        params.horizontalOffsets[i] = (i - 2) * du;
        params.verticalOffsets[i] = (i - 2) * dv;
        // Steps of 0.5 put the five samples at -1 to 1. The weights are about 0.091, 0.164, 0.199,
        // 0.164 and 0.091, a sum near 0.71, so they aren't normalised to 1.
        params.weights[i] = kBloomWeightScale * NormalDensity((i - 2) * 0.5f, kBloomSigma);
    }
    return params;
}

std::array<float, 24> DofFilterTaps(float width, float height) {
    std::array<float, 24> taps = kPoissonTaps;
    for (size_t i = 0; i < taps.size(); i += 2) {
        taps[i] /= width;
        taps[i + 1] /= height;
    }
    return taps;
}

std::vector<float> DefaultBlurKernel(float width) {
    std::vector<float> kernel;
    for (int offset = -kBlurRadius; offset <= kBlurRadius; ++offset) {
        // Six pixels are three sigmas, so the cut-off tails are tiny and the weights sum to just
        // under 1.
        kernel.insert(kernel.end(), {offset / width, 0.0f, NormalDensity(float(offset), kBlurSigma), 0.0f});
    }
    return kernel;
}

std::optional<std::vector<float>> EvaluateKernel(const std::vector<KernelEntryText>& entries, float width,
                                                 float height) {
    // The null name ends the list, as no count is passed along.
    utils::EvalVariable variables[] = {{"VIEWPORT_WIDTH", width}, {"VIEWPORT_HEIGHT", height}, {nullptr, 0.0}};
    std::vector<float> kernel;
    kernel.reserve(entries.size() * 4);
    for (const KernelEntryText& entry : entries) {
        for (const std::string* text : {&entry.x, &entry.y, &entry.z, &entry.w}) {
            double value = 0.0;
            if (!utils::EvaluateExpression(text->c_str(), variables, &value)) {
                // One bad text discards the whole kernel, so callers never see a partial one.
                return std::nullopt;
            }
            kernel.push_back(static_cast<float>(value));
        }
    }
    return kernel;
}

LenDirtyParams LenDirty(float width, float height) {
    LenDirtyParams params;
    // One-pixel steps: diagonal, vertical, then horizontal. The other members keep their defaults.
    params.offsets = {{{1.0f / width, 1.0f / height, 0.0f, 0.0f},
                       {0.0f, 1.0f / height, 0.0f, 0.0f},
                       {1.0f / width, 0.0f, 0.0f, 0.0f}}};
    return params;
}

std::vector<float> AreaBlurKernel(float width, float height) {
    std::vector<float> kernel;
    for (int i = 0; i <= 2 * kAreaBlurRadius; ++i) {
        const float offset = float(i - kAreaBlurRadius);
        // The weight's distance is scaled to -1 to 1, so it falls from about 0.1 at the centre to
        // 0.046 at seven pixels.
        kernel.insert(kernel.end(), {offset / width, offset / height,
                                     kAreaBlurWeightScale * NormalDensity(offset / kAreaBlurRadius, kBloomSigma)});
    }
    return kernel;
}

}  // namespace zubo::render::stage_params
