/*
 * Checks a camera's matrices, near and far readback, screen projection, picking rays, stereo eyes
 * and frustum, in several tests under both depth conventions. The broadest test sends random cases
 * as raw floats to a Python script and compares the camera with the blocks of floats it returns.
 * The row written, the script and the offsets used for reading must therefore change together. The
 * remaining tests use hand-picked values or round trips, where one camera call has to undo
 * another. Random inputs come from fixed seeds, so a failing case can be run again.
 */
#include "engine/render/camera_base.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/render/i_target_viewports.h"
#include "engine/render/render_viewport.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

// The order is part of the reference file's layout: index 0 selects the first result block of a
// case and index 1 the second.
constexpr DepthRange kRanges[] = {DepthRange::MinusOneToOne, DepthRange::ZeroToOne};

// Viewport lookup backed by a map that tests fill directly. An id without an entry returns false
// and leaves the caller's viewport untouched.
class FixedTargets : public ITargetViewports {
public:
    std::map<uint8_t, Viewport> viewports;
    bool GetTargetViewport(uint8_t id, Viewport& viewport) const override {
        const auto found = viewports.find(id);
        if (found == viewports.end()) {
            return false;
        }
        viewport = found->second;
        return true;
    }
};

// Within a relative tolerance of the larger magnitude, and an absolute one near zero.
bool Close(float a, float b, float relative) {
    // The 1.0f sets the floor: with relative 1e-3, values near 1000 may differ by about 1, and
    // values near 0.2 by 0.001. A NaN on either side makes the comparison false, so it fails.
    return std::fabs(a - b) <= relative * std::max({std::fabs(a), std::fabs(b), 1.0f});
}

// expected must point at 16 readable floats in the same storage order as Data(). The checks are
// non-fatal, so one run reports each element that is off.
void ExpectMatrixClose(const Matrix& actual, const float* expected, float relative, const std::string& what) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(Close(actual.Data()[i], expected[i], relative))
            << what << " element " << i << ": " << actual.Data()[i] << " vs " << expected[i];
    }
}

Matrix RandomView(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector3 axis{unit(random), unit(random), unit(random)};
    // An axis shorter than 0.1 (squared length 0.01) is replaced by the Y axis, because
    // normalizing a vector close to zero would magnify rounding or divide by zero.
    if (axis.LengthSquared() < 0.01f) {
        axis = {0.0f, 1.0f, 0.0f};
    }
    Matrix view = Matrix::MakeRotationAxis(axis.Normalized(), unit(random) * 3.1f);
    view.SetTranslation({unit(random) * 50.0f, unit(random) * 50.0f, unit(random) * 50.0f});
    return view;
}

// One random input set. RunNumpyReference writes it out field by field, so a new field reaches the
// script only when it is added to the row there too.
struct Case {
    float fov, aspect, nearZ, farZ, zoom;
    Matrix view, offset;
    Vector3 point;
    Viewport viewport;
    float orthoWidth, orthoHeight;
};

// Writes the cases, runs the script and returns its whole output as floats. A failing script is
// only a non-fatal failure here, and an output that can't be opened gives an empty vector, so
// callers must check the size before indexing.
std::vector<float> RunNumpyReference(const std::vector<Case>& cases) {
    const std::string inputs = zubo::testing::TempPath("camera_inputs.bin");
    const std::string outputs = zubo::testing::TempPath("camera_outputs.bin");
    {
        // The enclosing block closes the stream, which flushes the rows to disk before the script
        // opens the file.
        std::ofstream file(inputs, std::ios::binary);
        for (const Case& c : cases) {
            // Each row holds 46 floats: 5 lens values, two matrices of 16, then 3 for the point, 4
            // for the viewport and 2 for the orthographic size. The viewport integers are
            // converted so the file has a single element type.
            std::vector<float> row = {c.fov, c.aspect, c.nearZ, c.farZ, c.zoom};
            row.insert(row.end(), c.view.Data(), c.view.Data() + 16);
            row.insert(row.end(), c.offset.Data(), c.offset.Data() + 16);
            row.insert(row.end(), {c.point.x, c.point.y, c.point.z, float(c.viewport.x), float(c.viewport.y),
                                   float(c.viewport.width), float(c.viewport.height), c.orthoWidth, c.orthoHeight});
            file.write(reinterpret_cast<const char*>(row.data()), row.size() * sizeof(float));
        }
    }
    const std::string command =
        std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_RENDER_FIXTURES "/camera_reference.py " + inputs + " " + outputs;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(outputs, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The division drops a trailing partial float. Copying bytes into a float vector avoids
    // reading floats through a char buffer that may not be aligned for them.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + values.size() * sizeof(float), reinterpret_cast<char*>(values.data()));
    return values;
}

TEST(CameraBaseNumpy, MatricesAndScreenPointsMatchTheClipSpaceReference) {
    std::mt19937 random(31);
    std::uniform_real_distribution<float> fov(20.0f, 120.0f), aspect(0.5f, 2.5f), nearZ(0.1f, 10.0f),
        depth(20.0f, 5000.0f), zoom(0.5f, 3.0f), coordinate(-60.0f, 60.0f), size(64.0f, 1920.0f), corner(0.0f, 200.0f),
        ortho(1.0f, 500.0f);
    std::vector<Case> cases;
    for (int i = 0; i < 200; ++i) {
        Case c;
        c.fov = fov(random);
        c.aspect = aspect(random);
        c.nearZ = nearZ(random);
        // Far is near plus at least 20, so the depth span can't be zero or negative.
        c.farZ = c.nearZ + depth(random);
        c.zoom = zoom(random);
        c.view = RandomView(random);
        c.offset = Matrix::MakeTranslation(coordinate(random) / 10, coordinate(random) / 10, 0.0f);
        c.point = {coordinate(random), coordinate(random), coordinate(random)};
        // Sizes start at 64, so truncation to integers can't produce an empty viewport, and the
        // random corner makes an ignored viewport origin show up as a mismatch.
        c.viewport = {uint32_t(corner(random)), uint32_t(corner(random)), uint32_t(size(random)),
                      uint32_t(size(random))};
        c.orthoWidth = ortho(random);
        c.orthoHeight = ortho(random);
        cases.push_back(c);
    }
    const std::vector<float> expected = RunNumpyReference(cases);
    // Each block is 99 floats: six matrices at offsets 0, 16, 32, 48, 64 and 80, then screen x,
    // screen y and the in-front flag at 96, 97 and 98.
    constexpr size_t kPerRange = 6 * 16 + 3;
    // Fatal on purpose: the pointers below index into this vector unchecked. For 200 cases and two
    // ranges it must hold 39600 floats.
    ASSERT_EQ(expected.size(), cases.size() * 2 * kPerRange);

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        for (int r = 0; r < 2; ++r) {
            // Blocks are grouped by case, then by range: case 3 with range 1 starts at (3 * 2 + 1)
            // * 99 = 693.
            const float* want = &expected[(i * 2 + r) * kPerRange];
            const std::string what = "case " + std::to_string(i) + " range " + std::to_string(r);
            CameraBase camera(kRanges[r]);
            camera.SetPerspective(c.fov, c.aspect, c.nearZ, c.farZ);
            camera.SetViewMatrix(c.view);
            camera.SetViewOffset(c.offset);
            camera.SetZoom(c.zoom);
            ExpectMatrixClose(camera.GetProjection(false), want, 2e-4f, what + " projection");
            ExpectMatrixClose(camera.GetProjection(true), want + 16, 2e-3f, what + " linear depth");
            ExpectMatrixClose(camera.GetViewProjection(false), want + 32, 2e-4f, what + " view-projection");
            ExpectMatrixClose(camera.GetEffectiveProjection(false), want + 48, 2e-4f, what + " zoomed");
            ExpectMatrixClose(camera.GetCachedMatrix(false), want + 64, 2e-4f, what + " effective");

            Vector2 screen;
            const bool inFront = camera.WorldToScreen(c.point, screen, c.viewport);
            Vector3 viewPoint;
            camera.WorldToView(c.point, viewPoint);
            // Close to the eye plane the divide by depth blows up rounding errors, and the sign of
            // the depth may differ between the two calculations, so such points are not compared.
            if (std::fabs(viewPoint.z) > 0.5f) {
                EXPECT_EQ(inFront, want[98] == 1.0f) << what;
                EXPECT_TRUE(Close(screen.x, want[96], 1e-3f)) << what << ": " << screen.x << " vs " << want[96];
                EXPECT_TRUE(Close(screen.y, want[97], 1e-3f)) << what << ": " << screen.y << " vs " << want[97];
            }

            // A separate camera, so the view, offset and zoom set above can't influence the
            // orthographic matrix, which is compared with the last matrix of the block.
            CameraBase orthographic(kRanges[r]);
            orthographic.SetOrthographic(c.orthoWidth, c.orthoHeight, c.nearZ, c.farZ);
            ExpectMatrixClose(orthographic.GetProjection(false), want + 80, 2e-4f, what + " orthographic");
        }
    }
}

// The copy receives nothing but a matrix and its depth range, so near, far, field of view and
// aspect must all be recovered from the matrix elements.
TEST(CameraBaseNumpy, NearAndFarReadBackFromAProjectionFollowTheDepthRange) {
    for (DepthRange range : kRanges) {
        for (bool orthographic : {false, true}) {
            CameraBase source(range);
            if (orthographic) {
                source.SetOrthographic(40.0f, 30.0f, 2.0f, 900.0f);
            } else {
                source.SetPerspective(70.0f, 1.25f, 2.0f, 900.0f);
            }
            CameraBase copy(range);
            copy.SetProjectionMatrix(source.GetProjection(false));
            float nearZ = 0.0f;
            float farZ = 0.0f;
            copy.GetNearFar(nearZ, farZ);
            EXPECT_NEAR(nearZ, 2.0f, 1e-3f);
            // Far gets a wider tolerance than near. In a zero-to-one perspective matrix the depth
            // scale is 900 / 898, about 1.0022, and far follows from its small distance to 1,
            // where float rounding weighs heavily.
            EXPECT_NEAR(farZ, 900.0f, 0.5f);
            EXPECT_EQ(copy.IsOrthographic(), orthographic);
            // The linear-depth matrix was never handed to the copy, so a match shows that it can
            // be built from the recovered values.
            EXPECT_TRUE(copy.GetProjection(true).NearlyEquals(source.GetProjection(true)));
            if (!orthographic) {
                EXPECT_NEAR(copy.GetFov(), 70.0f, 1e-3f);
                EXPECT_NEAR(copy.GetAspect(), 1.25f, 1e-5f);
            }
        }
    }
}

TEST(CameraBase, NearAtOrBelowTheLimitKeepsTheStoredOne) {
    CameraBase camera(DepthRange::MinusOneToOne);
    // The near of 0 is refused and the 1 held since construction stays, while the far of 500 from
    // the same call is still taken.
    camera.SetPerspective(60.0f, 1.5f, 0.0f, 500.0f);
    float nearZ = 0.0f;
    float farZ = 0.0f;
    camera.GetNearFar(nearZ, farZ);
    EXPECT_EQ(nearZ, 1.0f);
    EXPECT_EQ(farZ, 500.0f);
}

TEST(CameraBase, SetNearFarLimitsFarAndKeepsTheDepthRange) {
    for (DepthRange range : kRanges) {
        CameraBase camera(range);
        camera.SetPerspective(60.0f, 1.5f, 1.0f, 100.0f);
        // Far is capped at 1000000, so 5000000 is cut down, while the near of 0.5 is accepted as
        // given. Field of view and aspect must survive the call, which the exact matrix comparison
        // below confirms.
        camera.SetNearFar(0.5f, 5000000.0f);
        float nearZ = 0.0f;
        float farZ = 0.0f;
        camera.GetNearFar(nearZ, farZ);
        EXPECT_EQ(nearZ, 0.5f);
        EXPECT_EQ(farZ, 1000000.0f);
        const Matrix& p = camera.GetProjection(false);
        const Matrix expected = CameraBase::MakePerspective(60.0f, 1.5f, 0.5f, 1000000.0f, range);
        EXPECT_EQ(p, expected);
    }
    CameraBase d3d(DepthRange::ZeroToOne);
    d3d.SetPerspective(60.0f, 1.5f, 1.0f, 100.0f);
    d3d.SetNearFar(2.0f, 50.0f);
    // With depth from zero to one this element is far / (far - near) = 50 / 48. The
    // minus-one-to-one form, (far + near) / (far - near), would give 52 / 48, so a rebuild with
    // the wrong range fails.
    EXPECT_FLOAT_EQ(d3d.GetProjection(false).m[2][2], 50.0f / 48.0f);
}

TEST(CameraBase, ZoomNarrowsTheEffectiveFieldOfViewOnly) {
    for (DepthRange range : kRanges) {
        CameraBase camera(range);
        camera.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
        camera.SetZoom(2.0f);
        // Zoom divides the angle itself: 60 degrees at zoom 2 becomes 30. Halving the tangent
        // instead would give about 32.2 degrees and fail this exact comparison.
        EXPECT_EQ(camera.GetEffectiveProjection(false), CameraBase::MakePerspective(30.0f, 1.0f, 1.0f, 100.0f, range));
        EXPECT_EQ(camera.GetProjection(false), CameraBase::MakePerspective(60.0f, 1.0f, 1.0f, 100.0f, range));
    }
}

TEST(CameraBase, ProjectionWithoutPerspectiveDivideIsOrthographic) {
    CameraBase camera(DepthRange::MinusOneToOne);
    camera.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    // The camera was perspective until here; the projection kind must follow the matrix passed in,
    // not the earlier setter.
    camera.SetProjectionMatrix(CameraBase::MakeOrthographic(10.0f, 10.0f, 1.0f, 100.0f, DepthRange::MinusOneToOne));
    EXPECT_TRUE(camera.IsOrthographic());
    // Setting the aspect rebuilds a perspective matrix, so the camera leaves orthographic mode
    // while near 1 and far 100 carry over.
    camera.SetAspect(2.0f);
    EXPECT_FALSE(camera.IsOrthographic());
    // The field of view read from the orthographic matrix is the one it rebuilds from.
    EXPECT_TRUE(camera.GetProjection(false).NearlyEquals(
        CameraBase::MakePerspective(camera.GetFov(), 2.0f, 1.0f, 100.0f, DepthRange::MinusOneToOne)));
}

TEST(CameraBase, ScreenPointsBehindInAndOnTheEyePlane) {
    CameraBase camera(DepthRange::MinusOneToOne);
    camera.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    const Viewport viewport{0, 0, 200, 100};
    // At 90 degrees and aspect 1, x and y are just divided by z. Point (10, 5, 10) gives (1, 0.5),
    // and with y pointing down the screen that is x = 200, y = 25. For z = -10 the same steps give
    // (0, 75), but the expected result is both values negated, along with false.
    struct Row {
        Vector3 point;
        bool result;
        Vector2 screen;
    } rows[] = {
        {{0.0f, 0.0f, 10.0f}, true, {100.0f, 50.0f}},
        {{10.0f, 5.0f, 10.0f}, true, {200.0f, 25.0f}},
        {{10.0f, 5.0f, -10.0f}, false, {-0.0f, -75.0f}},
        {{1.0f, 1.0f, 0.0f}, false, {-7.0f, -7.0f}},
    };
    for (const Row& row : rows) {
        // The -7 values are markers: the row with z = 0 expects them back, which shows that a
        // point on the eye plane leaves the output unwritten.
        Vector2 screen{-7.0f, -7.0f};
        EXPECT_EQ(camera.ViewToScreen(row.point, screen, viewport), row.result);
        EXPECT_FLOAT_EQ(screen.x, row.screen.x);
        EXPECT_FLOAT_EQ(screen.y, row.screen.y);
    }
}

TEST(CameraBase, ScreenRaysPassThroughTheWorldPointTheyCameFrom) {
    FixedTargets targets;
    // The non-zero corner means both directions have to account for the viewport origin; an offset
    // added one way and forgotten the other would move the ray off the point.
    targets.viewports[7] = {10, 20, 640, 480};
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
    for (DepthRange range : kRanges) {
        for (bool orthographic : {false, true}) {
            // The camera is given the address of targets, which is declared outside the loops and
            // so outlives each camera using it.
            CameraBase camera(range, &targets);
            if (orthographic) {
                camera.SetOrthographic(80.0f, 60.0f, 1.0f, 500.0f);
            } else {
                camera.SetPerspective(75.0f, 640.0f / 480.0f, 1.0f, 500.0f);
            }
            camera.SetViewMatrix(RandomView(random));
            for (int i = 0; i < 50; ++i) {
                const Vector3 point{coordinate(random), coordinate(random), coordinate(random)};
                Vector2 screen;
                // Points that are not in front of the camera have no usable screen position, so
                // the round trip is skipped for them.
                if (!camera.WorldToScreenOnTarget(point, screen, 7)) {
                    continue;
                }
                Ray ray;
                ASSERT_TRUE(camera.ScreenToRay(screen, ray, 7));
                const Vector3 toPoint = point - ray.origin;
                const Vector3 along = ray.direction.Normalized();
                // Removing the part of toPoint that lies along the unit direction leaves the
                // perpendicular part, whose length is the distance from the point to the ray's
                // line.
                const Vector3 off = toPoint - along * toPoint.Dot(along);
                EXPECT_LT(off.Length(), 0.02f);
            }
            Vector2 screen;
            Ray ray;
            // Id 8 has no viewport in targets, so both conversions must report failure rather than
            // fall back to another target.
            EXPECT_FALSE(camera.WorldToScreenOnTarget({0, 0, 0}, screen, 8));
            EXPECT_FALSE(camera.ScreenToRay(screen, ray, 8));
        }
    }
}

TEST(CameraBase, StereoEyesSitHalfTheSeparationApart) {
    CameraBase centre(DepthRange::MinusOneToOne);
    centre.SetPerspective(60.0f, 2.0f, 1.0f, 100.0f);
    centre.SetViewMatrix(Matrix::MakeTranslation(4.0f, 5.0f, 6.0f));
    std::unique_ptr<CameraBase> left;
    std::unique_ptr<CameraBase> right;
    // A separation of 3 moves each eye 1.5 along x: from 4 to 2.5 on the left and 5.5 on the
    // right. Each eye gets half the centre's aspect, 2 to 1, with the field of view unchanged.
    MakeStereoEyeCameras(centre, 3.0f, left, right);
    EXPECT_TRUE(left->GetViewMatrix().GetTranslation().NearlyEquals({2.5f, 5.0f, 6.0f}));
    EXPECT_TRUE(right->GetViewMatrix().GetTranslation().NearlyEquals({5.5f, 5.0f, 6.0f}));
    EXPECT_FLOAT_EQ(left->GetAspect(), 1.0f);
    EXPECT_FLOAT_EQ(right->GetFov(), 60.0f);
}

TEST(CameraBase, FrustumHoldsWhatTheCameraSees) {
    CameraBase camera(DepthRange::ZeroToOne);
    camera.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    // The camera sits at z = -50 facing +z, so near 1 and far 100 cover z from -49 to 50. The
    // sphere at the origin is inside, the one at -60 lies behind the camera and the one at 60
    // beyond the far plane.
    camera.SetWorldMatrix(Matrix::MakeTranslation(0.0f, 0.0f, -50.0f));
    // Comes after the projection and the position are set and before the frustum is read, so the
    // planes tested below belong to the moved camera.
    camera.InvalidateFrustum();
    const math3d::Frustum& frustum = camera.GetFrustum();
    EXPECT_FALSE(frustum.CullsSphere({0.0f, 0.0f, 0.0f}, 1.0f));
    EXPECT_TRUE(frustum.CullsSphere({0.0f, 0.0f, -60.0f}, 1.0f));
    EXPECT_TRUE(frustum.CullsSphere({0.0f, 0.0f, 60.0f}, 1.0f));
}

}  // namespace
}  // namespace zubo::render
