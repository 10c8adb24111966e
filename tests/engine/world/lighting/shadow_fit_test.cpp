// The shadow camera's fits against numpy's (tests/fixtures/world/make_shadow_fit_expectations.py) on
// random scenes, through the renderer's camera with OpenGL's depth range.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/world/lighting/shadow_fit.h"

namespace zubo::world {
namespace {

struct Box {
    std::array<float, 3> min;
    std::array<float, 3> max;
};

#include "shadow_fit_expectations.inc"

Vector3 Point(const float* v) { return {v[0], v[1], v[2]}; }
Vector3 Point(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }

math3d::BoundingBox ToBox(const Box& box) {
    const Vector3 low = Point(box.min), high = Point(box.max);
    return math3d::BoundingBox::FromCenter((low + high) * 0.5f, (high - low) * 0.5f);
}

std::vector<math3d::BoundingBox> ToBoxes(const std::vector<Box>& boxes) {
    std::vector<math3d::BoundingBox> out;
    for (const Box& box : boxes)
        out.push_back(ToBox(box));
    return out;
}

// The matrices agree to a share of their largest entry: float32 against float64.
void ExpectMatrix(const Matrix& actual, const float* expected, float share, const char* what, size_t index) {
    float largest = 0.0f;
    for (int i = 0; i < 16; ++i)
        largest = std::max(largest, std::fabs(expected[i]));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.Data()[i], expected[i], share * largest) << what << " case " << index << " entry " << i;
}

// Clip coordinates of a point, divided by w.
std::array<float, 4> Project(const Matrix& m, const Vector3& p) {
    std::array<float, 4> clip{};
    for (int j = 0; j < 4; ++j)
        clip[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
    return {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3], clip[3]};
}

// Every corner in front of the map and inside it on the axes from `first` on (0: x, y and depth; 2: depth).
void ExpectInsideMap(const Matrix& shadow, const std::vector<math3d::BoundingBox>& boxes, size_t index, int first = 0) {
    for (const math3d::BoundingBox& box : boxes) {
        for (int k = 0; k < 8; ++k) {
            const Vector3 p{(k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                            (k & 4) ? box.max.z : box.min.z};
            const std::array<float, 4> q = Project(shadow, p);
            EXPECT_GT(q[3], 0.0f) << "case " << index;
            for (int axis = first; axis < 3; ++axis)
                EXPECT_LE(std::fabs(q[axis]), 1.0f + 1e-3f) << "case " << index << " axis " << axis;
        }
    }
}

// Each size is the extent padded by one step of a tenth of it, less the float32 remainder, which lies
// next to 0 or next to the step: the size is the extent, or the extent and a tenth.
void ExpectPadded(float size, float extent, size_t index, int axis) {
    const bool whole = std::fabs(size - extent) <= 1e-4f * extent;
    const bool stepped = std::fabs(size - 1.1f * extent) <= 1e-4f * extent;
    EXPECT_TRUE(whole || stepped) << "case " << index << " axis " << axis << ": " << size << " for " << extent;
}

TEST(ShadowFitTest, UnwarpedFitsEqualNumpysAndHoldTheCasters) {
    size_t index = 0;
    for (const UnwarpedCase& c : kUnwarped) {
        render::CameraBase camera(render::DepthRange::MinusOneToOne);
        ShadowFitResult result;
        ASSERT_TRUE(FitUnwarped(ToBox(c.casters), Point(c.direction), ShadowClip{}, camera, result));
        ExpectMatrix(result.view, c.view, 2e-5f, "view", index);
        const Matrix& projection = camera.GetProjection(false);
        ExpectPadded(2.0f / projection.m[0][0], c.extent[0], index, 0);
        ExpectPadded(2.0f / projection.m[1][1], c.extent[1], index, 1);
        float nearZ = 0.0f, farZ = 0.0f;
        camera.GetNearFar(nearZ, farZ);
        EXPECT_EQ(nearZ, 100.0f);
        ExpectPadded(farZ - 400.0f, c.extent[2], index, 2);
        ExpectMatrix(result.shadowMatrix, (result.view * projection).Data(), 1e-6f, "product", index);
        ExpectMatrix(camera.GetViewProjection(false), result.shadowMatrix.Data(), 1e-6f, "camera", index);
        ExpectInsideMap(result.shadowMatrix, {ToBox(c.casters)}, index);
        ++index;
    }
}

TEST(ShadowFitTest, WarpedFitsEqualNumpysLightSpacePerspective) {
    size_t index = 0;
    for (const WarpedCase& c : kWarped) {
        render::CameraBase camera(render::DepthRange::MinusOneToOne);
        WarpInputs inputs{Point(c.direction), Point(c.view), Point(c.eye), ToBoxes(c.focus),
                          ToBoxes(c.casters), c.factor,      c.fixed};
        ShadowFitResult result;
        ASSERT_TRUE(FitWarped(inputs, camera, result)) << "case " << index;
        ExpectMatrix(result.shadowMatrix, c.shadow, 2e-3f, "warped", index);
        // The casters lie in the map's square and every focus point in its depth range.
        ExpectInsideMap(result.shadowMatrix, inputs.casters, index);
        ExpectInsideMap(result.shadowMatrix, inputs.focus, index, 2);
        ++index;
    }
}

TEST(ShadowFitTest, BoxFitsEqualNumpys) {
    size_t index = 0;
    for (const BoxCase& c : kBoxFits) {
        render::CameraBase camera(render::DepthRange::MinusOneToOne);
        BoxFitInputs inputs{Point(c.direction), ToBox(c.box), ToBoxes(c.casters), {}, false, c.scale};
        for (const std::array<float, 3>& corner : c.viewCorners)
            inputs.viewCorners.push_back(Point(corner));
        ShadowFitResult result;
        ASSERT_TRUE(FitBox(inputs, camera, result)) << "case " << index;
        ExpectMatrix(result.shadowMatrix, c.shadow, 2e-4f, "box", index);
        ++index;
    }
}

// With no extent on some light axis the padding's step is 0 and its remainder NaN: nothing is fitted and
// the render light reads a zero matrix, not a NaN projection.
TEST(ShadowFitTest, NoCasterOrAFlatOneGivesAZeroMatrix) {
    render::CameraBase camera(render::DepthRange::MinusOneToOne);
    const Matrix before = camera.GetViewProjection(false);
    struct Case {
        const char* what;
        math3d::BoundingBox casters;
    };
    const Case cases[] = {
        {"no caster", math3d::BoundingBox{}},
        {"a flat caster under a vertical light",
         math3d::BoundingBox::FromCenter(Vector3(0.0f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 5.0f))},
        {"a point", math3d::BoundingBox::FromCenter(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.0f, 0.0f, 0.0f))},
    };
    for (const Case& c : cases) {
        ShadowFitResult result;
        result.shadowMatrix = Matrix::Identity();
        EXPECT_FALSE(FitUnwarped(c.casters, Vector3(0.0f, -1.0f, 0.0f), ShadowClip{}, camera, result)) << c.what;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(result.shadowMatrix.Data()[i], 0.0f) << c.what;
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(camera.GetViewProjection(false).Data()[i], before.Data()[i]) << "the camera keeps its fit";
}

TEST(ShadowFitTest, AWarpAlongTheViewOrWithoutCastersFitsNothing) {
    render::CameraBase camera(render::DepthRange::MinusOneToOne);
    const math3d::BoundingBox box = math3d::BoundingBox::FromCenter(Vector3(0.0f, 0.0f, 20.0f), Vector3(3, 3, 3));
    ShadowFitResult result;
    EXPECT_FALSE(FitWarped(WarpInputs{Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 0), {box}, {box}, 1.0f, 0.0f},
                           camera, result));
    EXPECT_FALSE(FitWarped(WarpInputs{Vector3(0, -1, 0), Vector3(0, 0, 1), Vector3(0, 0, 0), {box}, {}, 1.0f, 0.0f},
                           camera, result));
    EXPECT_EQ(result.shadowMatrix.m[3][3], 0.0f);
}

TEST(ShadowFitTest, ABoxFitWithoutCastersGivesAZeroMatrix) {
    render::CameraBase camera(render::DepthRange::MinusOneToOne);
    BoxFitInputs inputs{
        Vector3(0, -1, 0), math3d::BoundingBox::FromCenter(Vector3(0, 0, 0), Vector3(10, 10, 10)), {}, {}, false, 1.0f};
    ShadowFitResult result;
    result.shadowMatrix = Matrix::Identity();
    EXPECT_FALSE(FitBox(inputs, camera, result));
    EXPECT_EQ(result.shadowMatrix.m[3][3], 0.0f);
}

// A box the casters and the view reach only in part narrows to that part; the light's fixed radius keeps
// it whole, and a box they do not reach stays whole too.
TEST(ShadowFitTest, TheBoxNarrowsToWhatTheCastersAndTheViewReach) {
    const math3d::BoundingBox box = math3d::BoundingBox::FromCenter(Vector3(0, 0, 0), Vector3(10, 10, 10));
    BoxFitInputs inputs{Vector3(0, -1, 0), box, {}, {}, false, 1.0f};
    inputs.casters = {math3d::BoundingBox::FromCenter(Vector3(2, 0, 0), Vector3(1, 1, 1))};
    inputs.viewCorners = {Vector3(-3, -2, -4), Vector3(20, 2, 1)};
    math3d::BoundingBox narrowed = NarrowBox(inputs);
    EXPECT_EQ(narrowed.min, Vector3(-3, -2, -4));
    EXPECT_EQ(narrowed.max, Vector3(10, 2, 1));
    inputs.keepBox = true;
    EXPECT_EQ(NarrowBox(inputs).max, box.max);
    inputs.keepBox = false;
    inputs.casters = {math3d::BoundingBox::FromCenter(Vector3(50, 0, 0), Vector3(1, 1, 1))};
    inputs.viewCorners = {Vector3(40, 0, 0)};
    EXPECT_EQ(NarrowBox(inputs).min, box.min);
}

}  // namespace
}  // namespace zubo::world
