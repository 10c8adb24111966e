/*
 * Checks that a palette slot, a skinning matrix reduced to a rotation quaternion, a translation
 * and one scale, comes out bit for bit the same by three routes. ReferenceSlot is the model,
 * MatrixToPaletteSlot is held to it, and FourPaletteSlots is held in turn to MatrixToPaletteSlot.
 * Matrices feeds both tests from a fixed seed, so with the same standard library a failing index
 * names the same matrix again. Comparing with memcmp tells 0.0 from -0.0 and accepts a NaN with
 * equal bits, which == would not.
 */
#include "engine/world/anim/palette_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/world/anim/animation_component.h"

namespace zubo::world {
namespace {

constexpr size_t kSlot = AnimationComponent::kPaletteSlotFloats;

// The slot as it was first written: the rotation rows divided by the first row's length, then the
// general matrix-to-quaternion conversion and its normalisation.
void ReferenceSlot(const Matrix& m, float* slot) {
    const Vector3 row0{m(0, 0), m(0, 1), m(0, 2)};
    const float scale = row0.Length();
    Quaternion rotation;
    // A zero, NaN or infinite length skips the division and leaves the rotation as Quaternion's
    // default. The stored scale has its own condition: zero and NaN become 0, while an infinite
    // length is kept as infinity.
    if (scale > 0.0f && std::isfinite(scale)) {
        Matrix unit = Matrix::Identity();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                unit(r, c) = m(r, c) / scale;
            }
        }
        rotation = Quaternion::FromRotationMatrix(unit);
    }
    const float values[kSlot] = {rotation.x, rotation.y, rotation.z, rotation.w,
                                 m(3, 0),    m(3, 1),    m(3, 2),    scale > 0.0f ? scale : 0.0f};
    std::memcpy(slot, values, sizeof(values));
}

// Seeded skinning matrices: rotations of every trace branch, uneven and mirrored scales, sheared rows,
// and the degenerate ones (a row scaled away, infinite, not a number, tiny enough to go subnormal).
std::vector<Matrix> Matrices() {
    std::mt19937 random(155);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.01f, 4.0f);
    std::vector<Matrix> out;
    for (int i = 0; i < 4000; ++i) {
        Quaternion q{any(random), any(random), any(random), any(random)};
        q.Normalize();
        Matrix m = Matrix::FromQuaternion(q);
        const float s = size(random);
        const float mirror = i % 7 == 0 ? -1.0f : 1.0f;
        for (int c = 0; c < 3; ++c) {
            m(0, c) *= s;
            // size(random) is drawn again for each column, so every third matrix has its second
            // row bent as well as stretched.
            m(1, c) *= i % 3 == 0 ? size(random) : s;
            m(2, c) *= s * mirror;
        }
        if (i % 11 == 0) {
            m(1, 0) += any(random);
        }
        m(3, 0) = any(random) * 100.0f;
        m(3, 1) = any(random) * 100.0f;
        m(3, 2) = any(random) * 100.0f;
        out.push_back(m);
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Squared in float, 1e-30 underflows to 0, 1e-20 goes subnormal and 3e38 overflows to
    // infinity. For 0 the other two entries are cleared as well, or they would still give the row
    // a length.
    for (float first : {0.0f, inf, -inf, nan, 1e-30f, 1e-20f, 3e38f}) {
        Matrix m = Matrix::MakeRotationY(0.5f);
        m(0, 0) = first;
        m(0, 1) = first == 0.0f ? 0.0f : m(0, 1);
        m(0, 2) = first == 0.0f ? 0.0f : m(0, 2);
        out.push_back(m);
    }
    Matrix zero;
    std::memset(zero.Data(), 0, sizeof(float) * 16);
    out.push_back(zero);
    Matrix holes = Matrix::Identity();
    // Row 0 stays (1, 0, 0), so the scale is 1 and its guard passes; the NaN and the infinity
    // reach the quaternion conversion itself.
    holes(1, 1) = nan;
    holes(2, 0) = inf;
    out.push_back(holes);
    return out;
}

TEST(PaletteSlots, OneSlotMatchesTheGeneralConversionBitForBit) {
    for (const Matrix& m : Matrices()) {
        float wanted[kSlot];
        float actual[kSlot];
        ReferenceSlot(m, wanted);
        AnimationComponent::MatrixToPaletteSlot(m, actual);
        ASSERT_EQ(std::memcmp(wanted, actual, sizeof(wanted)), 0)
            << "slot " << actual[0] << " " << actual[1] << " " << actual[2] << " " << actual[3] << " wanted "
            << wanted[0] << " " << wanted[1] << " " << wanted[2] << " " << wanted[3];
    }
}

TEST(PaletteSlots, FourAtOnceMatchOneAtATimeInEveryLane) {
    const std::vector<Matrix> matrices = Matrices();
    // Every lane sees every matrix: the sets of four are shifted by one each round.
    for (size_t shift = 0; shift < 4; ++shift) {
        // The bound drops a tail shorter than four. With 4009 matrices, shift 0 stops after index
        // 4007 and shift 1 takes in the last one.
        for (size_t i = shift; i + 4 <= matrices.size(); i += 4) {
            const Matrix* const four[4] = {&matrices[i], &matrices[i + 1], &matrices[i + 2], &matrices[i + 3]};
            float out[4][kSlot];
            float* const slots[4] = {out[0], out[1], out[2], out[3]};
            FourPaletteSlots(four, slots);
            for (int k = 0; k < 4; ++k) {
                float wanted[kSlot];
                AnimationComponent::MatrixToPaletteSlot(*four[k], wanted);
                ASSERT_EQ(std::memcmp(wanted, out[k], sizeof(wanted)), 0) << "matrix " << i + k << " lane " << k;
            }
        }
    }
}

}  // namespace
}  // namespace zubo::world
