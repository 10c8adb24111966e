/*
 * Prepares a poly-tube trail for instanced drawing. Loading caps the mid points, tests whether the
 * shader can handle the description, and only then bakes the colour keys and creates the material
 * variant its macros select. Each frame's instances are then read from the base class's ring of
 * trail points, starting at its oldest one. The instance count and the stream writer apply the
 * same test for mid points, so the two must change together.
 */
#include "engine/world/gpu_poly_tube_fx.h"

#include <algorithm>
#include <cstring>

#include "engine/render/i_material.h"
#include "engine/world/shader_variant_material.h"

namespace zubo::world {
namespace {

constexpr const char* kGpuPolyTubeEffect = "common\\pipeline\\gpu_polytube.fx";
constexpr float kColorKeyStep = 0.032258f;

// Continues the line from `next` through `from` by one equal step: values 3 and 5 give 2 * 3 - 5 =
// 1. Point is handled as 11 consecutive floats, so a change to its fields has to be matched here.
PolyTubeFx::Point Extrapolate(const PolyTubeFx::Point& from, const PolyTubeFx::Point& next) {
    float a[11], b[11];
    std::memcpy(a, &from, sizeof a);
    std::memcpy(b, &next, sizeof b);
    for (int i = 0; i < 11; ++i)
        a[i] = 2.0f * a[i] - b[i];
    PolyTubeFx::Point out;
    std::memcpy(&out, a, sizeof out);
    return out;
}

}  // namespace

bool GpuPolyTubeFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!PolyTubeFx::InitFromData(data, flags))
        return false;
    // The largest mesh has five pieces: more mid points are drawn as four.
    midIntrpSum = std::min(midIntrpSum, kMidPointLimit);
    gpuEnabled = IsGpuEligible();
    // An ineligible description still loads successfully; it just gets no colour keys and no GPU
    // material.
    if (!gpuEnabled)
        return true;
    // Cleared first, so a colour curve without keys leaves every entry at zero.
    colorKeys = {};
    if (color.GetKeyCount() > 0) {
        for (int32_t i = 0; i < kKeyCount; ++i) {
            const uint32_t c = color.Evaluate(static_cast<float>(i) * kColorKeyStep);
            colorKeys[static_cast<size_t>(i)] = {
                static_cast<float>(c >> 16 & 0xFF) / 255.0f, static_cast<float>(c >> 8 & 0xFF) / 255.0f,
                static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24 & 0xFF) / 255.0f};
        }
    }
    // The result does not affect loading, so GetGpuMaterial can be null even while IsGpuEnabled is
    // true.
    PrepareGpuMaterial();
    return true;
}

bool GpuPolyTubeFx::IsGpuEligible() const {
    if (customMaterial || dist.GetKeyCount() != 1)
        return false;
    // The single key is read at the middle of the curve's time range and must be exactly 0; a
    // small offset already rules the GPU path out.
    return dist.Evaluate(dist.firstTime + 0.5f * dist.span) == 0.0f;
}

GpuPolyTubeFx::Macros GpuPolyTubeFx::GetMacros() const {
    static const char* const kColors[] = {"PL_COLOR_CONTROL_LENGTH", "PL_COLOR_CONTROL_TIME",
                                          "PL_COLOR_CONTROL_MODE_LIFE"};
    static const char* const kTextures[] = {"TEX_CONTROL_FULL", "TEX_CONTROL_PART", "TEX_CONTROL_MOVE"};
    static const char* const kRotations[] = {"TEX_ROTATE_MODE_0", "TEX_ROTATE_MODE_90", "TEX_ROTATE_MODE_180",
                                             "TEX_ROTATE_MODE_270"};
    Macros macros;
    // The description's numbers index these tables directly, so the order of the names matters: a
    // textureClockRotate of 1 picks TEX_ROTATE_MODE_90, while 4 or more gives null.
    macros.colorControl = colorStyle < 3 ? kColors[colorStyle] : nullptr;
    macros.texControl = texStyle < 3 ? kTextures[texStyle] : nullptr;
    macros.texRotate = textureClockRotate < 4 ? kRotations[textureClockRotate] : nullptr;
    macros.align = allignment == 0 ? "ALIGN_MODE_CAM" : "ALIGN_MODE_OTHER";
    macros.inter = midIntrpSum < 1 ? "INTER_MODE_FALSE" : "INTER_MODE_TRUE";
    return macros;
}

bool GpuPolyTubeFx::PrepareGpuMaterial() {
    const Macros chosen = GetMacros();
    gpuMaterial = CreateShaderVariantMaterial(kGpuPolyTubeEffect, {{"PL_COLOR_CONTROL_MODE", chosen.colorControl},
                                                                   {"TEX_CONTROL_MODE", chosen.texControl},
                                                                   {"TEX_ROTATE_MODE", chosen.texRotate},
                                                                   {"ALIGN_MODE", chosen.align},
                                                                   {"INTER_MODE", chosen.inter}});
    return gpuMaterial != nullptr;
}

void GpuPolyTubeFx::ReleaseResources() {
    if (gpuMaterial != nullptr)
        gpuMaterial->Release();
    // Cleared so that a repeated call does not release the material twice.
    gpuMaterial = nullptr;
    gpuEnabled = false;
    PolyTubeFx::ReleaseResources();
}

// Five points give 4 instances without mid points and 3 with them; two points give 1 either way.
// The early return also keeps the unsigned subtraction from wrapping when there are no points.
uint32_t GpuPolyTubeFx::GetInstanceCount() const {
    const uint32_t points = GetPointCount();
    if (points <= 1)
        return 0;
    return midIntrpSum >= 1 && points > 2 ? points - 2 : points - 1;
}

// Needs at least two points, since either extrapolation reads two. With 4 points, index 1 is the
// oldest, 4 the newest, and 0 and 5 are the extrapolated ends.
PolyTubeFx::Point GpuPolyTubeFx::ExtendedPoint(int64_t index) const {
    const auto points = static_cast<int64_t>(GetPointCount());
    if (index == 0)
        return Extrapolate(GetRingPoint(oldest), GetRingPoint(oldest + 1));
    if (index == points + 1)
        return Extrapolate(GetRingPoint(oldest + static_cast<uint32_t>(points) - 1),
                           GetRingPoint(oldest + static_cast<uint32_t>(points) - 2));
    return GetRingPoint(oldest + static_cast<uint32_t>(index - 1));
}

void GpuPolyTubeFx::WriteInstancePoints(Point* stream4, Point* stream6, Point* stream7, uint32_t count) const {
    // A larger request is cut to the instances that exist, and stream entries past that number are
    // left untouched.
    count = std::min(count, GetInstanceCount());
    const bool extended = midIntrpSum >= 1 && GetPointCount() > 2;
    for (uint32_t i = 0; i < count; ++i) {
        if (extended) {
            // Instance 0 gets the extrapolated point, the oldest point and the one after it; each
            // later instance moves on by one point.
            stream4[i] = ExtendedPoint(i);
            stream6[i] = ExtendedPoint(i + 1);
            stream7[i] = ExtendedPoint(i + 2);
        } else {
            // Indices wrap around the ring.
            stream4[i] = GetRingPoint(oldest + i);
            stream6[i] = GetRingPoint(oldest + i + 1);
            stream7[i] = GetRingPoint(oldest + i + 2);
        }
    }
}

}  // namespace zubo::world
