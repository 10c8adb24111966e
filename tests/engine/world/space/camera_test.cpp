/*
 * Checks the camera against expected values held in an include file: its defaults, projection,
 * view, orbits, screen conversions, shakes and its place in a scene. Each test runs once per depth
 * convention, on a fixture that holds an error log, a renderer and a scene. Many tests put a
 * factory camera into the scene through Placed; after a change to its shake controller they call
 * NotifyMoved or Update, which carries the change to the render camera they read. Cameras still in
 * the scene at the end go with it, while a test that keeps one outside releases it itself.
 */
#include "engine/world/space/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "camera_light_expectations.inc"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/recording_shake.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using render::DepthRange;
using testing::Matrix16;
using testing::RenderStandIn;
using testing::Rows;
using testing::Vec;

// Relative to the size of the values compared: the far plane sits 10000 units away.
void ExpectNear(const Vector3& actual, const float (&expected)[3], float tolerance) {
    // The tolerance scales only above 1: at 1e-3 an expected 10000 may be off by 10, while an
    // expected 0.5 still has to be within 0.001.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance * std::max(1.0f, std::fabs(expected[c]))) << "component " << c;
}

// The expected values lie row by row, so index 6 is compared with m[1][2]; a failure prints that
// flat index.
void ExpectMatrixNear(const Matrix& actual, const float (&expected)[16]) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i / 4][i % 4], expected[i], 1e-4f * std::max(1.0f, std::fabs(expected[i]))) << i;
}

// Cameras end through Release, not delete, so a unique_ptr needs this deleter. It is for cameras
// that were never added to a scene; one the scene holds would be released twice.
struct CameraDeleter {
    void operator()(Camera* camera) const { camera->Release(); }
};
using OwnedCamera = std::unique_ptr<Camera, CameraDeleter>;

// Members are destroyed in reverse order: the scene goes first and gives its render cameras back
// while the renderer still exists, and the log outlives both. Keep the scene declared after the
// renderer.
class CameraTest : public ::testing::TestWithParam<DepthRange> {
protected:
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }
    // A camera of the factory placed in the scene at the rotation and position.
    Camera* Placed(const float (&rotation)[9], const float (&position)[3]) {
        // The camera has no node until AddObject gives it one, so the node can be placed only
        // afterwards. The returned pointer is borrowed from the scene and must not be released by
        // the test.
        Camera* camera = CameraFactory::Instance().CreateCamera();
        EXPECT_TRUE(scene->AddObject(camera));
        ISpaceNode* node = camera->GetSpaceNode();
        node->SetRotation(Rows(rotation));
        node->SetPosition(Vec(position));
        scene->Update();
        return camera;
    }

    zubo::testing::EngineWideLog log;
    RenderStandIn renderer{GetParam()};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

// The parameter reaches the renderer through GetParam, so both conventions run the same test
// bodies, and the lambda puts the convention's name into the test name.
INSTANTIATE_TEST_SUITE_P(DepthConventions, CameraTest,
                         ::testing::Values(DepthRange::MinusOneToOne, DepthRange::ZeroToOne),
                         [](const auto& info) { return info.param == DepthRange::ZeroToOne ? "D3D9" : "OpenGL"; });

TEST_P(CameraTest, ANewCameraTakesTheDefaultsAndGivesItsRenderCameraBack) {
    Camera* camera = CameraFactory::Instance().CreateCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetName().rfind("camera_", 0), 0u);
    EXPECT_EQ(camera->GetType(), 2);
    EXPECT_STREQ(camera->GetTypeName(), "Camera");
    EXPECT_FLOAT_EQ(camera->GetFov(), 45.0f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 640.0f / 480.0f);
    float nearZ = 0.0f, farZ = 0.0f;
    camera->GetZRange(nearZ, farZ);
    EXPECT_FLOAT_EQ(nearZ, 0.1f);
    EXPECT_FLOAT_EQ(farZ, 10000.0f);
    EXPECT_FALSE(camera->IsOrthographic());
    EXPECT_FLOAT_EQ(camera->GetShadowDistance(), -1.0f);
    // The entry is f / (f - n), about 1.00001, for a depth of 0 to 1 and (f + n) / (f - n), about
    // 1.00002, for -1 to 1. EXPECT_FLOAT_EQ allows four units in the last place, well under that
    // gap, so the wrong convention fails.
    const float m22 = camera->GetProjectionMatrix().m[2][2];
    EXPECT_FLOAT_EQ(m22, GetParam() == DepthRange::ZeroToOne ? 10000.0f / (10000.0f - 0.1f)
                                                             : (10000.0f + 0.1f) / (10000.0f - 0.1f));
    camera->Release();
    EXPECT_EQ(renderer.camerasDestroyed, 1);
}

TEST_P(CameraTest, AMinimisedWindowGivesAnAspectOfOne) {
    // Set before the camera is made, because the aspect is taken from the renderer's size at
    // creation; width over a height of zero would give no usable number.
    renderer.height = 0;
    OwnedCamera camera(CameraFactory::Instance().CreateCamera());
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.0f);
}

TEST_P(CameraTest, WithoutARendererNoCameraIsMade) {
    SetEngineInterface(EngineInterface::kRenderer, nullptr);
    EXPECT_EQ(CameraFactory::Instance().CreateCamera(), nullptr);
    EXPECT_TRUE(HasError("CameraFactory::CreateCamera failed: the renderer made no render camera!"));
    // Put back before the fixture is torn down, so that the scene ends with the same renderer
    // registered as it began with.
    SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
}

TEST_P(CameraTest, SetPerspectiveKeepsNearAndFarAndSetsTheBaseFieldOfView) {
    Camera* camera = Placed(kCameraPoses[0].rotation, kCameraPoses[0].position);
    // A near and far of zero mean "keep the present ones", so the range stays at the default 0.1
    // to 10000 while the field of view and aspect change.
    camera->SetPerspective(60.0f, 1.5f, 0.0f, 0.0f);
    float nearZ = 0.0f, farZ = 0.0f;
    camera->GetZRange(nearZ, farZ);
    EXPECT_FLOAT_EQ(nearZ, 0.1f);
    EXPECT_FLOAT_EQ(farZ, 10000.0f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.5f);
    // The refresh applies the effects' scale to the new base.
    camera->GetShakeController().zoomFactor = 0.5f;
    // NotifyMoved refreshes with the zoom factor as it stands: the base of 60 times 0.5 gives 30.
    // GetFov therefore returns the scaled angle, not the base that was set.
    camera->NotifyMoved();
    EXPECT_FLOAT_EQ(camera->GetFov(), 30.0f);
}

TEST_P(CameraTest, TheRenderViewIsTheInverseOfTheNodeTimesTheEffect) {
    for (const CameraPoseCase& pose : kCameraPoses) {
        // Each pose gets a camera of its own, and the earlier ones stay in the scene. That is why
        // the effect is reset to identity at the end of the pass, before the next Placed updates
        // the scene again.
        Camera* camera = Placed(pose.rotation, pose.position);
        camera->GetShakeController().offsetMatrix = Matrix16(pose.effect);
        camera->NotifyMoved();
        ExpectMatrixNear(camera->GetRenderCamera()->GetViewMatrix(), pose.view);
        camera->GetShakeController().offsetMatrix = Matrix::Identity();
    }
}

// An orbit changes both position and rotation: the node swings round a point at the given distance
// in front of it, so checking the angle alone would miss a wrong centre.
TEST_P(CameraTest, OrbitsTurnAboutThePointAhead) {
    for (const OrbitCase& orbit : kOrbitCases) {
        Camera* camera = Placed(orbit.rotation, orbit.position);
        if (orbit.axis == 0)
            camera->RotateX(orbit.angle, orbit.distance);
        else
            camera->RotateY(orbit.angle, orbit.distance);
        ISpaceNode* node = camera->GetSpaceNode();
        ExpectNear(node->GetPosition(), orbit.newPosition, 1e-4f);
        for (int row = 0; row < 3; ++row) {
            // The new rotation is stored flat, row by row: row 1 is made of elements 3, 4 and 5.
            const float expected[3] = {orbit.newRotation[row * 3], orbit.newRotation[row * 3 + 1],
                                       orbit.newRotation[row * 3 + 2]};
            ExpectNear(node->GetRotation().GetRow(row), expected, 1e-4f);
        }
    }
}

TEST_P(CameraTest, WorldPointsProjectAsNumpyProjects) {
    Camera* camera = Placed(kProjectionRotation, kProjectionPosition);
    for (const ScreenCase& point : kScreenCases) {
        Vector2 screen{0.0f, 0.0f};
        ASSERT_TRUE(camera->WorldToScreen(Vec(point.world), screen, 0xFF));
        EXPECT_NEAR(screen.x, point.screen[0], 0.01f);
        EXPECT_NEAR(screen.y, point.screen[1], 0.01f);
    }
    Vector2 untouched{0.0f, 0.0f};
    // The same point was converted with 0xFF above, so the refusal here comes from the last
    // argument and not from where the point lies.
    EXPECT_FALSE(camera->WorldToScreen(Vec(kScreenCases[0].world), untouched, 3));
}

TEST_P(CameraTest, ScreenPointsUnprojectAsNumpyUnprojects) {
    Camera* camera = Placed(kProjectionRotation, kProjectionPosition);
    // The expected rays are stored twice, index 0 for a depth of -1 to 1 and index 1 for 0 to 1,
    // because unprojecting a pixel depends on the depth range.
    const int convention = GetParam() == DepthRange::ZeroToOne ? 1 : 0;
    for (const RayCase& ray : kRayCases) {
        render::Ray out{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
        camera->ScreenToWorld({ray.screen[0], ray.screen[1]}, out, 0xFF);
        ExpectNear(out.origin, ray.origin[convention], 1e-3f);
        // The direction is compared as it is returned, without normalising, so its length is
        // checked too.
        ExpectNear(out.direction, ray.direction[convention], 1e-3f);
    }
}

// Under a shake a point lands where numpy projects it through the shaken view, and the ray picked at that
// pixel leaves the same view and passes through the point.
TEST_P(CameraTest, UnderAShakeThePickedRayPassesThroughTheProjectedPoint) {
    Camera* camera = Placed(kShakeRotation, kShakePosition);
    testing::RecordingShake shake(kShakeZoom, Vec(kShakeOffset));
    shake.Attach(camera->GetShakeController());
    // Attaching alone changes no view; the update gathers the shake's zoom and offset and applies
    // them to the render camera.
    camera->Update();
    const int convention = GetParam() == DepthRange::ZeroToOne ? 1 : 0;
    for (const ShakenCase& point : kShakenCases) {
        Vector2 screen{0.0f, 0.0f};
        ASSERT_TRUE(camera->WorldToScreen(Vec(point.world), screen, 0xFF));
        EXPECT_NEAR(screen.x, point.screen[0], 0.01f);
        EXPECT_NEAR(screen.y, point.screen[1], 0.01f);
        render::Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
        camera->ScreenToWorld(screen, ray, 0xFF);
        ExpectNear(ray.origin, point.origin[convention], 1e-3f);
        ExpectNear(ray.direction, point.direction[convention], 1e-3f);
        const Vector3 toPoint = Vec(point.world) - ray.origin;
        const Vector3 along = ray.direction.Normalized();
        // Taking away the part of toPoint that runs along the ray leaves the distance from the
        // ray. With toPoint (3, 4, 0) and a ray along x, the dot product is 3, the rest is (0, 4,
        // 0) and the distance 4.
        EXPECT_LT((toPoint - along * toPoint.Dot(along)).Length(), 0.01f);
    }
    // The shake is a local and ends before the fixture's scene, which still holds the camera, so
    // it is taken off the controller while both exist.
    shake.Detach();
}

TEST_P(CameraTest, WithoutANodeTheConversionsLeaveTheirOutputs) {
    OwnedCamera camera(CameraFactory::Instance().CreateCamera());
    // Odd starting values show that a failed conversion writes nothing; zeros could be mistaken
    // for a result.
    Vector2 screen{7.0f, 8.0f};
    EXPECT_FALSE(camera->WorldToScreen({0.0f, 0.0f, 10.0f}, screen, 0xFF));
    EXPECT_EQ(screen.x, 7.0f);
    Vector3 out{1.0f, 2.0f, 3.0f};
    camera->WorldToCamera({5.0f, 5.0f, 5.0f}, out);
    EXPECT_EQ(out, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(HasError("Camera::WorldToCamera failed: camera has no space node!"));
    camera->RotateX(0.5f, 10.0f);
    EXPECT_TRUE(HasError("Camera::RotateX failed: camera has no space node!"));
}

TEST_P(CameraTest, ANeutralShakeResultStopsTheRefresh) {
    Camera* camera = Placed(kCameraPoses[0].rotation, kCameraPoses[0].position);
    testing::RecordingShake shake(2.0f, {0.0f, 0.0f, 0.0f});
    shake.Attach(camera->GetShakeController());
    // The base of 45 times the shake's zoom of 2 gives 90.
    camera->Update();
    EXPECT_FLOAT_EQ(camera->GetRenderCamera()->GetFov(), 90.0f);
    // Set by hand, the zoom is rebuilt from the shakes; a shake back at neutral while it stays gives the
    // plain view back once.
    shake.zoom = 1.0f;
    camera->GetShakeController().zoomFactor = 0.5f;
    // Had the factor set by hand survived, the angle would be 22.5; rebuilt from the one shake at
    // zoom 1, it is 45 again.
    camera->Update();
    EXPECT_FLOAT_EQ(camera->GetRenderCamera()->GetFov(), 45.0f);
    // Later neutral updates leave the view alone: a field of view set meanwhile stays.
    camera->GetRenderCamera()->SetPerspective(60.0f, camera->GetRenderCamera()->GetAspect(), 0.0f, 0.0f);
    camera->Update();
    EXPECT_FLOAT_EQ(camera->GetRenderCamera()->GetFov(), 60.0f);
    // Losing a shake re-applies the view once, then the camera is neutral again.
    shake.zoom = 2.0f;
    camera->Update();
    // The zoom scales the camera's own base of 45, not the 60 written straight to the render
    // camera, so the result is 90 and not 120.
    EXPECT_FLOAT_EQ(camera->GetRenderCamera()->GetFov(), 90.0f);
    shake.Detach();
    camera->Update();
    EXPECT_FLOAT_EQ(camera->GetRenderCamera()->GetFov(), 45.0f);
    // The update after the detach has used up the change mark; left set, it would have the view
    // applied again on later updates.
    EXPECT_FALSE(camera->GetShakeController().listChanged);
    EXPECT_TRUE(camera->GetShakeController().IsShakeNeutral());
}

TEST_P(CameraTest, ShakesAreDetachedWhenTheCameraGoesAway) {
    Camera* camera = CameraFactory::Instance().CreateCamera();
    testing::RecordingShake first(1.5f, {1.0f, 0.0f, 0.0f}), second(0.5f, {0.0f, 1.0f, 0.0f});
    first.Attach(camera->GetShakeController());
    second.Attach(camera->GetShakeController());
    // Released with two shakes still attached, so a walk that lost its place after detaching the
    // first would leave the second with no detach counted. Detaching also puts a shake's zoom back
    // to 1, from 1.5 here.
    camera->Release();
    EXPECT_EQ(first.detaches, 1);
    EXPECT_EQ(second.detaches, 1);
    EXPECT_EQ(first.controller, nullptr);
    EXPECT_FLOAT_EQ(first.zoom, 1.0f);
}

TEST_P(CameraTest, SetViewMatrixPlacesTheNodeAtTheInverse) {
    // Starts from pose 1 so that taking on pose 0's view is a real move. The position check also
    // relies on the effect stored with pose 0 leaving the camera's position alone.
    Camera* camera = Placed(kCameraPoses[1].rotation, kCameraPoses[1].position);
    const Matrix view = Matrix16(kCameraPoses[0].view);
    camera->SetViewMatrix(view);
    ExpectMatrixNear(camera->GetViewMatrix(), kCameraPoses[0].view);
    ExpectNear(camera->GetSpaceNode()->GetWorldPosition(), kCameraPoses[0].position, 1e-4f);
}

TEST_P(CameraTest, TheActiveCameraIsAddedFirstAndMustBeOfTheScene) {
    Camera* camera = CameraFactory::Instance().CreateCamera();
    EXPECT_TRUE(scene->SetActiveCamera(camera));
    EXPECT_EQ(scene->GetActiveCamera(), camera);
    ASSERT_NE(camera->GetSpaceNode(), nullptr);
    EXPECT_EQ(camera->GetSpaceNode()->GetScene(), scene.get());

    Scene other(4, 5, 6);
    Camera* stranger = CameraFactory::Instance().CreateCamera();
    ASSERT_TRUE(other.AddObject(stranger));
    // A camera that already belongs to another scene is refused, not moved over, and the former
    // active camera stays.
    EXPECT_FALSE(scene->SetActiveCamera(stranger));
    EXPECT_TRUE(HasError("Scene::SetActiveCamera failed: camera is not in the scene!"));
    EXPECT_EQ(scene->GetActiveCamera(), camera);

    // Null is accepted and only clears the choice: the camera stays in the scene, as the later
    // removal shows by succeeding.
    EXPECT_TRUE(scene->SetActiveCamera(nullptr));
    EXPECT_EQ(scene->GetActiveCamera(), nullptr);
    EXPECT_TRUE(scene->SetActiveCamera(camera));
    // Leaving the scene clears the active camera.
    EXPECT_TRUE(scene->RemoveObject(camera));
    EXPECT_EQ(scene->GetActiveCamera(), nullptr);
    // The node outlives the removal and is then the test's to release.
    camera->GetSpaceNode()->Release();
}

TEST_P(CameraTest, TheSceneMakesCamerasAtItsClipDistances) {
    ICamera* passive = scene->CreateCamera(false);
    ASSERT_NE(passive, nullptr);
    EXPECT_EQ(scene->GetActiveCamera(), nullptr);
    ICamera* active = scene->CreateCamera(true);
    EXPECT_EQ(scene->GetActiveCamera(), active);
    float nearZ = 0.0f, farZ = 0.0f;
    active->GetZRange(nearZ, farZ);
    // The scene passes its own near distance of 1, where a camera straight from the factory has
    // 0.1.
    EXPECT_FLOAT_EQ(nearZ, 1.0f);
    EXPECT_FLOAT_EQ(farZ, 10000.0f);
    EXPECT_EQ(scene->GetObjectMgr(kCameraObject)->GetCount(), 2);
    // Ended early so that the counts can be compared while the renderer is still there; both
    // camera pointers are dead from here on.
    scene.reset();
    EXPECT_EQ(renderer.camerasDestroyed, renderer.camerasMade);
}

TEST_P(CameraTest, SavingTheSceneWritesTheActiveCamerasPosition) {
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Scene"));
    scene->WriteCameraMgr(*document.Get());
    // With no active camera nothing is written, not even an empty element.
    EXPECT_EQ(document->GetChildCount(""), 0);
    ICamera* camera = scene->CreateCamera(true);
    ASSERT_NE(camera, nullptr);
    camera->GetSpaceNode()->SetPosition({1.5f, -2.0f, 30.0f});
    scene->WriteCameraMgr(*document.Get());
    std::string position;
    document->GetAttrString("CameraMgr", "position", &position, "");
    float written[3] = {0, 0, 0};
    ASSERT_TRUE(ParseVector3(written, position.c_str()));
    // An exact comparison works because 1.5, -2 and 30 have exact binary forms and short decimal
    // ones, so the trip through text loses nothing.
    EXPECT_EQ((Vector3{written[0], written[1], written[2]}), (Vector3{1.5f, -2.0f, 30.0f}));
}

}  // namespace
}  // namespace zubo::world
