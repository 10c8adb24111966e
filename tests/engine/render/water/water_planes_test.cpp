// The advanced water's planes: one per height and view, from a pool rewound each frame.
#include "engine/render/water/water_planes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/mirror/mirror_matrices.h"
#include "engine/render/mirror/planar_mirror.h"
#include "tests/engine/render/mirror/mirror_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/render/recording_back_ends.h"

namespace zubo::render {
namespace {

// Two scene contexts with different cameras, so that planes made for one view can be told from
// those of the other.
class WaterPlanesTest : public ::testing::Test {
protected:
    WaterPlanesTest() {
        camera.SetPerspective(60.0f, 4.0f / 3.0f, 1.0f, 500.0f);
        Matrix view = Matrix::MakeRotationX(0.4f);
        view.SetTranslation({0.0f, -8.0f, 30.0f});
        camera.SetViewMatrix(view);
        view2 = view;
        // Keeps the rotation of the first view and replaces its translation.
        view2.SetTranslation({5.0f, -3.0f, 20.0f});
        other.SetPerspective(45.0f, 1.0f, 1.0f, 300.0f);
        other.SetViewMatrix(view2);
        main.SetCamera(&camera);
        second.SetCamera(&other);
    }

    // Declared before the planes, which are built on the stand's services and so must be destroyed
    // first.
    mirror_test::MirrorStand stand{std::make_unique<testing::RecordingBackEnds>(), nullptr, 1024, 768};
    WaterPlanes planes{*stand.services};
    CameraBase camera{DepthRange::MinusOneToOne};
    CameraBase other{DepthRange::MinusOneToOne};
    Matrix view2;
    // The contexts are given the addresses of the cameras above, which therefore have to outlive
    // them.
    SceneContext main;
    SceneContext second;
};

TEST_F(WaterPlanesTest, ItemsAtDifferentHeightsEachReflectInThePlaneOfTheirOwnHeight) {
    WaterScene& scene = planes.GetScene(main);
    // The height 2 comes twice, so four requests must end in three planes.
    const float heights[] = {2.0f, -1.5f, 2.0f, 7.25f};
    std::vector<WaterReflectionEntry*> entries;
    for (float height : heights) {
        entries.push_back(planes.PlaneFor(scene, height));
        ASSERT_NE(entries.back(), nullptr);
        EXPECT_EQ(entries.back()->height, height);
        // An upward normal with the height itself as the fourth value, not its negative: the
        // height -1.5 gives {0, 1, 0, -1.5}.
        const std::array<float, 4> expected{0.0f, 1.0f, 0.0f, height};
        EXPECT_EQ(entries.back()->GetMirror()->GetPlane(), expected);
    }
    EXPECT_EQ(entries[0], entries[2]) << "one plane per height";
    EXPECT_EQ(std::set<WaterReflectionEntry*>(entries.begin(), entries.end()).size(), 3u);
    // The view's map and the shared pool must agree; a pool count of four would mean the repeated
    // height had taken an entry it did not need.
    EXPECT_EQ(scene.planes.size(), 3u);
    EXPECT_EQ(planes.GetPool().GetUsed(), 3u);

    // The reflection is seen with the view's camera, the refraction's texture matrix is its own.
    const Matrix* reflectedView = &entries[1]->GetMirror()->GetReflectedView();
    // Products apply from left to right: a point is first mirrored in the plane, here the one at
    // -1.5, and then taken into the view.
    const Matrix expectedView =
        MakeReflectionMatrix(entries[1]->GetMirror()->GetPlane().data()) * camera.GetViewMatrix();
    // The plain view matrix goes in here, since the refraction image is looked up from the
    // camera's real position and not the mirrored one.
    const Matrix refraction = camera.GetViewMatrix() * camera.GetProjection(false) * TextureBiasMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(reflectedView->Data()[i], expectedView.Data()[i]);
        EXPECT_FLOAT_EQ(entries[1]->textureMatrix.Data()[i], refraction.Data()[i]);
    }
}

// Heights come from the world's data: past the cap, a new height shares the nearest plane rather
// than costing another target and refraction image.
TEST_F(WaterPlanesTest, PastTheCapNewHeightsShareTheNearestPlane) {
    WaterScene& scene = planes.GetScene(main);
    // Fills the view up to its cap with planes at 0, 10, 20 and so on; the highest, at 70, shows
    // that the cap is eight.
    for (size_t i = 0; i < WaterPlanes::kMaxPlanesPerView; ++i) {
        ASSERT_NE(planes.PlaneFor(scene, static_cast<float>(i) * 10.0f), nullptr);
    }
    // 21 lies 1 away from the plane at 20 and 9 away from the one at 30, so the plane at 20 is
    // shared and keeps its own height.
    WaterReflectionEntry* shared = planes.PlaneFor(scene, 21.0f);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->height, 20.0f);
    // Heights outside the range take the plane at the nearer end: 1000 goes to 70, and -5 below
    // goes to 0.
    EXPECT_EQ(planes.PlaneFor(scene, 1000.0f)->height, 70.0f);
    EXPECT_EQ(planes.PlaneFor(scene, -5.0f)->height, 0.0f);
    // The three requests past the cap added nothing to the view and took nothing from the pool.
    EXPECT_EQ(scene.planes.size(), WaterPlanes::kMaxPlanesPerView);
    EXPECT_EQ(planes.GetPool().GetUsed(), WaterPlanes::kMaxPlanesPerView);
}

TEST_F(WaterPlanesTest, ThePoolIsRewoundEachFrameAndReusedInOrder) {
    std::vector<WaterReflectionEntry*> first;
    WaterScene& a = planes.GetScene(main);
    WaterScene& b = planes.GetScene(second);
    first.push_back(planes.PlaneFor(a, 0.0f));
    first.push_back(planes.PlaneFor(a, 4.0f));
    // The same height as the first request but for the other view, so it takes a third entry.
    first.push_back(planes.PlaneFor(b, 0.0f));
    // Set by hand to values other than zero, so that the reset by BeginFrame can be seen.
    a.itemCount = 5;
    b.itemCount = 2;
    EXPECT_NE(first[0], first[2]) << "views do not share planes";
    EXPECT_EQ(planes.GetPool().GetSize(), 3u);

    // Rewinding empties the views' maps and sets the used count to zero, but the pool keeps its
    // three entries. Pointers from before stay valid, though they may soon stand for another
    // plane.
    planes.BeginFrame();
    EXPECT_EQ(planes.GetPool().GetUsed(), 0u);
    EXPECT_EQ(a.itemCount, 0u);
    EXPECT_EQ(b.itemCount, 0u);
    EXPECT_TRUE(a.planes.empty());
    EXPECT_TRUE(b.planes.empty());
    EXPECT_EQ(&planes.GetScene(main), &a) << "records live on";

    // Fewer planes this frame: the first entries again, in order, at their new heights.
    EXPECT_EQ(planes.PlaneFor(b, 9.0f), first[0]);
    // Entries go out in order of request, whatever view they served before: the second view asked
    // first this frame and got the entry that was the first view's.
    EXPECT_EQ(planes.PlaneFor(a, 9.0f), first[1]);
    // The entry was at height 4 last frame, so reuse has to set the mirror's plane again and not
    // just the entry's height.
    EXPECT_EQ(first[1]->GetMirror()->GetPlane()[3], 9.0f);
    // Two requests fit in the three existing entries, so nothing new is made.
    EXPECT_EQ(planes.GetPool().GetSize(), 3u);
    EXPECT_EQ(planes.GetPool().GetUsed(), 2u);
}

TEST_F(WaterPlanesTest, EveryPlaneHasARefractionTargetOfItsOwn) {
    WaterScene& scene = planes.GetScene(main);
    WaterReflectionEntry* low = planes.PlaneFor(scene, 0.0f);
    WaterReflectionEntry* high = planes.PlaneFor(scene, 3.0f);
    // Stops here on a zero id, since the lookups below need a real target.
    ASSERT_NE(low->GetTargetId(), 0);
    EXPECT_NE(low->GetTargetId(), high->GetTargetId());
    RenderTarget* target = stand.targets->GetTarget(low->GetTargetId());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 512u);
    EXPECT_EQ(target->GetHeight(), 512u);
    EXPECT_EQ(target->GetDepthFormat(), image::PixelFormat::D16);
    // FindScene looks up without making a record, unlike GetScene; the second view was not asked
    // for, so there is none.
    EXPECT_EQ(planes.FindScene(second), nullptr);
}

// Which targets each frame's drawing bound: the mirrors' always, the refraction targets when asked for.
TEST_F(WaterPlanesTest, RenderDrawsTheReflectionsAndOnlyWhenAskedTheRefractions) {
    for (const bool refraction : {false, true}) {
        SCOPED_TRACE(refraction ? "with refraction" : "without refraction");
        // Both are rewound for each pass: the planes give out their entries afresh, and the
        // targets' marks of having been applied start over.
        planes.BeginFrame();
        stand.targets->BeginFrame();
        WaterScene& scene = planes.GetScene(main);
        const WaterReflectionEntry* low = planes.PlaneFor(scene, 0.0f);
        const WaterReflectionEntry* high = planes.PlaneFor(scene, 3.0f);
        // This view has no planes, so even with refraction asked for the call must leave the first
        // view's refraction targets unbound; the pass without refraction would show it.
        planes.Render(second, true);
        planes.Render(main, refraction);
        for (const WaterReflectionEntry* entry : {low, high}) {
            EXPECT_TRUE(stand.targets->GetTarget(entry->GetMirror()->GetTargetId())->WasAppliedThisFrame());
            EXPECT_EQ(stand.targets->GetTarget(entry->GetTargetId())->WasAppliedThisFrame(), refraction);
        }
        EXPECT_EQ(stand.renderer->GetCurrentSceneContext(), nullptr) << "the renderer's own step again";
    }
}

TEST(WaterItemValues, EqualNumpys) {
    // A rotation with unequal scales, so that a wrong multiplication order or a transposed matrix
    // changes the numbers.
    Matrix world = Matrix::MakeRotationY(0.6f) * Matrix::MakeScaling(2.0f, 1.0f, 3.0f);
    world.SetTranslation({4.0f, 6.5f, -2.0f});
    // The same as the vertical translation of the world matrix above, as for an item lying at its
    // own water height.
    const float height = 6.5f;
    CameraBase camera(DepthRange::MinusOneToOne);
    camera.SetPerspective(60.0f, 1.5f, 1.0f, 200.0f);
    Matrix view = Matrix::MakeRotationX(0.3f);
    view.SetTranslation({1.0f, -10.0f, 25.0f});
    camera.SetViewMatrix(view);
    const float plane[4] = {0.0f, 1.0f, 0.0f, height};
    const Matrix reflected = MakeReflectionMatrix(plane) * view;
    const Matrix mirrorTexture = reflected * camera.GetProjection(false) * TextureBiasMatrix();
    const Matrix planeTexture = view * camera.GetProjection(false) * TextureBiasMatrix();
    // The camera's world matrix holds its position in the translation; the view matrix's
    // translation is not the position once there is a rotation.
    const Vector3 position = camera.GetWorldMatrix().GetTranslation();

    const WaterItemValues values = ComputeWaterItemValues(world, height, mirrorTexture, planeTexture, position);
    // The reference script gets one flat list: 16 world values, the height, 16 for each texture
    // matrix and 3 for the position, 52 in all. The order here must match what the script reads.
    std::vector<float> inputs(world.Data(), world.Data() + 16);
    inputs.push_back(height);
    inputs.insert(inputs.end(), mirrorTexture.Data(), mirrorTexture.Data() + 16);
    inputs.insert(inputs.end(), planeTexture.Data(), planeTexture.Data() + 16);
    inputs.insert(inputs.end(), {position.x, position.y, position.z});
    const std::vector<float> expected = numpy::RunReference("water_item_reference.py", inputs);
    // Two matrices of 16 and one vector of 4. It must hold before the loop, which indexes both
    // lists by the same number.
    ASSERT_EQ(expected.size(), 36u);
    std::vector<float> ours(values.reflection.Data(), values.reflection.Data() + 16);
    ours.insert(ours.end(), values.refraction.Data(), values.refraction.Data() + 16);
    ours.insert(ours.end(), values.cameraAndWater, values.cameraAndWater + 4);
    for (size_t i = 0; i < ours.size(); ++i) {
        // The tolerance is relative above 1 and absolute below: an expected 50 allows 0.005, an
        // expected 0.2 allows 0.0001.
        EXPECT_NEAR(ours[i], expected[i], 1e-4f * std::max(1.0f, std::fabs(expected[i]))) << "value " << i;
    }
}

}  // namespace
}  // namespace zubo::render
