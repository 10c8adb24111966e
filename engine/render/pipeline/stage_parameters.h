#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/pipeline/pipeline_description.h"

namespace zubo::render::stage_params {

// The per-frame shader values of the stage classes, for a redirect size of width x height pixels.

// The normal density with mean 0 and standard deviation sigma.
float NormalDensity(float x, float sigma);

struct BloomParams {
    // 16 (x, y) pairs.
    std::array<float, 32> downSampleOffsets{};
    // 4 (x, y) pairs.
    std::array<float, 8> brightnessOffsets{};
    std::array<float, 5> horizontalOffsets{};
    std::array<float, 5> verticalOffsets{};
    // Shared by both blur directions.
    std::array<float, 5> weights{};
};
BloomParams Bloom(float width, float height);

// 12 (x, y) Poisson-disc taps scaled by the texel size.
std::array<float, 24> DofFilterTaps(float width, float height);

// 13 (offset / width, 0, weight, 0) entries, offsets -6 to 6, sigma 2.
std::vector<float> DefaultBlurKernel(float width);

using KernelEntryText = PipelineKernelEntry;
// Each text evaluated with VIEWPORT_WIDTH and VIEWPORT_HEIGHT bound; nothing when one fails.
std::optional<std::vector<float>> EvaluateKernel(const std::vector<KernelEntryText>& entries, float width,
                                                 float height);

struct LenDirtyParams {
    float gain = 4.0f;
    float threshold = 0.8f;
    // For passes 1 to 3.
    std::array<std::array<float, 4>, 3> offsets{};
    float bloomIntensity = 0.5f;
    float dirtiness = 0.5f;
    std::array<float, 4> bloomColor{1.0f, 1.0f, 1.0f, 1.0f};
};
LenDirtyParams LenDirty(float width, float height);

// 15 (x offset, y offset, weight) entries of the area blur's Gaussian.
std::vector<float> AreaBlurKernel(float width, float height);

}  // namespace zubo::render::stage_params
