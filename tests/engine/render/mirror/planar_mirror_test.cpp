// Planar mirrors over the renderer's own render targets on the recording device.
#include "engine/render/mirror/planar_mirror.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/i_texture.h"
#include "engine/render/mirror/mirror_matrices.h"
#include "engine/render/mirror/planar_mirror_registry.h"
#include "engine/render/mirror/reflection_render_step.h"
#include "engine/render/render_context.h"
#include "tests/engine/render/mirror/mirror_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// On a recording device with a back buffer of the size.
struct MirrorStand : mirror_test::MirrorStand {
    MirrorStand(int width, int height)
        : mirror_test::MirrorStand(std::make_unique<testing::RecordingBackEnds>(), nullptr, width, height) {}
};

using mirror_test::MirrorPtr;

// One row: a back buffer size and a quality go in, and width and height are the reflection
// target's size expected back. The name becomes part of the test's name, so it has to be unique
// and hold only characters gtest accepts there.
struct SizeCase {
    const char* name;
    int backWidth;
    int backHeight;
    uint32_t quality;
    uint32_t width;
    uint32_t height;
};

// The rows fit a back buffer taken whole at quality 2, halved at 1 and quartered at 0, then scaled
// to at most 512 wide with its proportions kept. 1920x1080 at quality 1 gives 960x540, which is
// too wide, so it becomes 512 by 540 * 512 / 960 = 288. 640x480 at quality 1 gives 320x240 and
// stays. 1001x777 at quality 0 rounds 250.25 and 194.25 down to 250x194.
const SizeCase kSizes[] = {
    {"FullHdQuality2", 1920, 1080, 2, 512, 288}, {"FullHdQuality1", 1920, 1080, 1, 512, 288},
    {"FullHdQuality0", 1920, 1080, 0, 480, 270}, {"VgaQuality2", 640, 480, 2, 512, 384},
    {"VgaQuality1", 640, 480, 1, 320, 240},      {"OddQuality0", 1001, 777, 0, 250, 194},
};

class ReflectionTargetSizes : public ::testing::TestWithParam<SizeCase> {};

// The size is checked in three places that must agree: the mirror's texture, the render target
// registered under the mirror's id, and the free function that computes it.
TEST_P(ReflectionTargetSizes, FollowTheBackBufferAndTheQuality) {
    const SizeCase& c = GetParam();
    MirrorStand stand(c.backWidth, c.backHeight);
    MirrorPtr mirror(PlanarMirror::Create());
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->GetQuality(), 1u) << "made at quality 1";
    mirror->SetQuality(c.quality);
    // Fetched only after SetQuality, because the sizes in the row belong to the quality just set.
    ITexture* texture = mirror->GetTexture();
    ASSERT_NE(texture, nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    texture->GetSize(&width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_STREQ(texture->GetName(), "mirror_reflect");
    EXPECT_EQ(texture->GetFormat(), stand.owner->GetDevice()->GetDefaultColorFormat(true));
    RenderTarget* target = stand.targets->GetTarget(mirror->GetTargetId());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName(), "mirror_reflect");
    EXPECT_EQ(target->GetWidth(), c.width);
    EXPECT_EQ(target->GetHeight(), c.height);
    EXPECT_EQ(target->GetDepthFormat(), image::PixelFormat::D24S8);
    // Opaque black: alpha 255 and no colour.
    EXPECT_EQ(target->GetClearColor().argb, 0xFF000000u);
    // The row keeps the back buffer as int for the stand's constructor, while this function takes
    // unsigned sizes.
    const ReflectionTargetSize size =
        GetReflectionTargetSize(static_cast<uint32_t>(c.backWidth), static_cast<uint32_t>(c.backHeight), c.quality);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReflectionTargetSizes, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(PlanarMirror, AQualityOfThreeOrMoreIsIgnoredAndTheTargetComesAndGoes) {
    MirrorStand stand(1920, 1080);
    MirrorPtr mirror(PlanarMirror::Create());
    ITexture* texture = mirror->GetTexture();
    // Kept in a local because the mirror answers 0 once its target is gone, and the old id is
    // still needed to ask the registry about it.
    const uint8_t id = mirror->GetTargetId();
    ASSERT_NE(id, 0);
    mirror->SetQuality(3);
    EXPECT_EQ(mirror->GetQuality(), 1u);
    EXPECT_EQ(mirror->GetTexture(), texture) << "not rebuilt";
    // One texture so far, the one from the mirror's creation; a rebuild for quality 3 would have
    // made it two.
    EXPECT_EQ(stand.factory->made, 1);

    mirror->EnableTarget(false);
    EXPECT_EQ(mirror->GetTexture(), nullptr);
    EXPECT_EQ(mirror->GetTargetId(), 0);
    EXPECT_EQ(stand.targets->GetTarget(id), nullptr) << "released through the registry";
    mirror->EnableTarget(true);
    // The repeat is deliberate: enabling a target that already exists must not make another. The
    // count of 2 below is one texture from creation and one from the first of these two calls.
    mirror->EnableTarget(true);
    EXPECT_NE(mirror->GetTexture(), nullptr);
    EXPECT_EQ(stand.factory->made, 2) << "made once while missing";
}

TEST(PlanarMirror, WithoutTexturesTheMirrorHasNoTarget) {
    MirrorStand stand(1920, 1080);
    // Taken away before Create, so that the mirror never gets a texture to build its target from.
    stand.targets->SetTextureFactory(nullptr);
    MirrorPtr mirror(PlanarMirror::Create());
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->GetTexture(), nullptr);
    EXPECT_EQ(mirror->GetTargetId(), 0) << "never the back buffer's 255";
}

// For each plane the same inputs go to the mirror and to a numpy script, which answers with three
// matrices of 16 floats followed by two texture coordinates for each point. With 8 points that is
// 60 floats in (4 + 16 + 16 + 24) and 64 out (48 + 16).
TEST(PlanarMirror, MatricesEqualNumpys) {
    MirrorStand stand(1280, 720);
    MirrorPtr mirror(PlanarMirror::Create());
    CameraBase camera(DepthRange::MinusOneToOne);
    camera.SetPerspective(55.0f, 16.0f / 9.0f, 0.5f, 400.0f);
    Matrix view = Matrix::MakeRotationAxis(Vector3{0.2f, 1.0f, -0.3f}.Normalized(), 0.7f);
    view.SetTranslation({-3.0f, 2.5f, 40.0f});
    camera.SetViewMatrix(view);
    const Vector3 oblique = Vector3{0.3f, 0.9f, -0.2f}.Normalized();
    // Three horizontal planes with zero, positive and negative offsets, then a tilted one whose
    // normal has no zero component, so that terms which vanish for an upright normal count too.
    // The normals have unit length.
    const std::vector<std::array<float, 4>> planes = {
        {0, 1, 0, 0}, {0, 1, 0, 7.5f}, {0, 1, 0, -2.25f}, {oblique.x, oblique.y, oblique.z, 3.0f}};
    // The fixed seed makes a failure repeatable. The generator lives outside the loop, so each
    // plane gets points of its own.
    std::mt19937 random(54);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    for (const auto& plane : planes) {
        SCOPED_TRACE(::testing::Message()
                     << "plane " << plane[0] << " " << plane[1] << " " << plane[2] << " " << plane[3]);
        mirror->Update(plane.data(), camera.GetViewMatrix(), camera.GetProjection(false));
        // The order is a contract with the script: plane, view, projection, then the points.
        std::vector<float> inputs(plane.begin(), plane.end());
        inputs.insert(inputs.end(), camera.GetViewMatrix().Data(), camera.GetViewMatrix().Data() + 16);
        inputs.insert(inputs.end(), camera.GetProjection(false).Data(), camera.GetProjection(false).Data() + 16);
        std::vector<Vector3> points;
        for (int i = 0; i < 8; ++i) {
            points.push_back({coordinate(random), coordinate(random), coordinate(random)});
            inputs.insert(inputs.end(), {points.back().x, points.back().y, points.back().z});
        }
        const std::vector<float> expected = numpy::RunReference("mirror_reference.py", inputs);
        // An assertion that ends the test, because the indexing below would run past the end of a
        // shorter answer.
        ASSERT_EQ(expected.size(), 48u + 2 * points.size());
        // In the order of the script's three blocks: element i of matrix m is expected[m * 16 +
        // i].
        const Matrix* ours[] = {mirror->GetReflectionMatrix(), &mirror->GetReflectedView(), mirror->GetTextureMatrix()};
        for (size_t m = 0; m < 3; ++m) {
            for (size_t i = 0; i < 16; ++i) {
                const float want = expected[m * 16 + i];
                // The tolerance is relative for large elements and absolute for small ones: a
                // wanted 40 may be off by 0.004, a wanted 0.01 by 0.0001.
                EXPECT_NEAR(ours[m]->Data()[i], want, 1e-4f * std::max(1.0f, std::fabs(want)))
                    << "matrix " << m << " element " << i;
            }
        }
        // The mirror's camera sees the reflected view with the given projection.
        ICameraBase* reflected = mirror->GetCamera();
        ASSERT_NE(reflected, nullptr);
        for (size_t i = 0; i < 16; ++i) {
            // Compared exactly, unlike the matrices above: the camera must hold these very values,
            // not recomputed ones.
            EXPECT_EQ(reflected->GetViewMatrix().Data()[i], mirror->GetReflectedView().Data()[i]);
            EXPECT_EQ(reflected->GetProjection(false).Data()[i], camera.GetProjection(false).Data()[i]);
        }
        // A world point through the texture matrix lands where its mirror image is seen directly.
        for (size_t p = 0; p < points.size(); ++p) {
            const Matrix& t = *mirror->GetTextureMatrix();
            const Vector3& q = points[p];
            float out[4];
            for (int j = 0; j < 4; ++j) {
                // The point is a row vector with w = 1 multiplied from the left, so row 3 of the
                // matrix is added unscaled as the translation.
                out[j] = q.x * t(0, j) + q.y * t(1, j) + q.z * t(2, j) + t(3, j);
            }
            // Dividing by w turns the projected result into texture coordinates. Point 0 is
            // checked against elements 48 and 49, point 7 against 62 and 63.
            EXPECT_NEAR(out[0] / out[3], expected[48 + 2 * p], 1e-4f) << "point " << p;
            EXPECT_NEAR(out[1] / out[3], expected[49 + 2 * p], 1e-4f) << "point " << p;
        }
    }
}

TEST(PlanarMirrorRegistry, KeepsEachMirrorOnceAndForgetsADestroyedOne) {
    MirrorStand stand(640, 480);
    // The registry is one shared instance, so the exact lists below hold only if no earlier test
    // left a mirror in it, and this test empties it again at the end.
    PlanarMirrorRegistry& registry = PlanarMirrorRegistry::Instance();
    MirrorPtr first(PlanarMirror::Create());
    MirrorPtr second(PlanarMirror::Create());
    EXPECT_TRUE(registry.Add(first.get()));
    EXPECT_FALSE(registry.Add(first.get()));
    // Activating registers the mirror just as Add does, and it lands behind the first one.
    second->SetActive(true);
    EXPECT_EQ(registry.GetMirrors(), (std::vector<PlanarMirror*>{first.get(), second.get()}));
    first->SetActive(false);
    // False because deactivating has already taken the mirror out.
    EXPECT_FALSE(registry.Remove(first.get()));
    first->SetActive(true);
    // A mirror that comes back is appended, so it does not regain its former place.
    EXPECT_EQ(registry.GetMirrors(), (std::vector<PlanarMirror*>{second.get(), first.get()}));
    // Nothing removes the mirror explicitly here; its destruction has to, or the registry would
    // keep a dangling pointer.
    second.reset();
    EXPECT_EQ(registry.GetMirrors(), (std::vector<PlanarMirror*>{first.get()}));
    first.reset();
    EXPECT_TRUE(registry.GetMirrors().empty());
}

// Each frame: which mirrors had their target bound, and whether they wait for a redraw.
TEST(PlanarMirrorRegistry, DrawsEnabledMirrorsAndClearsAHiddenOneOnce) {
    MirrorStand stand(640, 480);
    PlanarMirrorRegistry& registry = PlanarMirrorRegistry::Instance();
    MirrorPtr hidden(PlanarMirror::Create());
    MirrorPtr shown(PlanarMirror::Create());
    MirrorPtr disabled(PlanarMirror::Create());
    for (PlanarMirror* mirror : {hidden.get(), shown.get(), disabled.get()}) {
        mirror->SetActive(true);
    }
    // All three mirrors are active, but only these two get the flag; the third shows that being
    // registered is not enough to be drawn.
    hidden->SetFlag(true);
    shown->SetFlag(true);
    RenderContext item;
    struct Frame {
        bool hiddenBound, shownBound, disabledBound, hiddenRedraw, shownRedraw;
    };
    // The hidden mirror never receives a context. Frame one still binds its target to clear it,
    // which settles its redraw, so frame two leaves it alone. The shown mirror has something to
    // draw both times and goes on asking for a redraw.
    const Frame frames[] = {{true, true, false, false, true}, {false, true, false, false, true}};
    for (const Frame& frame : frames) {
        stand.targets->BeginFrame();
        // Added anew in each round because RenderAll leaves the mirror empty.
        shown->AddRenderContext(&item);
        registry.RenderAll();
        EXPECT_EQ(stand.targets->GetTarget(hidden->GetTargetId())->WasAppliedThisFrame(), frame.hiddenBound);
        EXPECT_EQ(stand.targets->GetTarget(shown->GetTargetId())->WasAppliedThisFrame(), frame.shownBound);
        EXPECT_EQ(stand.targets->GetTarget(disabled->GetTargetId())->WasAppliedThisFrame(), frame.disabledBound);
        EXPECT_EQ(hidden->NeedsRedraw(), frame.hiddenRedraw);
        EXPECT_EQ(shown->NeedsRedraw(), frame.shownRedraw);
        EXPECT_TRUE(disabled->NeedsRedraw()) << "drawn at its first chance once enabled";
        EXPECT_TRUE(shown->IsEmpty()) << "reset for the next frame";
        EXPECT_EQ(stand.renderer->GetCurrentSceneContext(), nullptr) << "the renderer's own step again";
    }
}

TEST(ReflectionRenderStep, AMissingTargetIsReportedAndNothingDrawn) {
    // Created first, so that it is listening before anything can report.
    testing::EngineWideLog log;
    MirrorStand stand(640, 480);
    MirrorPtr mirror(PlanarMirror::Create());
    mirror->EnableTarget(false);
    RenderContext item;
    // With something to draw in the mirror, the missing target is what is left to make Begin
    // refuse.
    mirror->AddRenderContext(&item);
    ReflectionRenderStep step(*stand.services);
    step.SetMirror(mirror.get());
    EXPECT_FALSE(step.Begin(true));
    EXPECT_TRUE(log.Contains("reflection target empty"));
}

}  // namespace
}  // namespace zubo::render
