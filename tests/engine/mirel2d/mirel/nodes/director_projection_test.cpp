/*
 * Checks the director's projections, coordinate conversion and matrix stacks, then the cameras and
 * lights of a scene, and last the configuration a director starts from. GLM serves as the
 * independent reference: the same matrix is built there and compared within a tolerance, while
 * identities and whole-number translations are compared exactly. Where a test sets both window
 * size and projection, the size comes first, because the projection is worked out from it. The
 * configuration and the default texture format outlive a single test, so the tests that change
 * them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/mirel2d/mirel/nodes/camera.h"
#include "engine/mirel2d/mirel/nodes/light.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

using mirel2d::Camera;
using mirel2d::Director;
using mirel2d::Mat4;
using mirel2d::Size;
using mirel2d::Vec2;
using mirel2d::Vec3;
using Stack = mirel2d::Director::MATRIX_STACK_TYPE;
using zubo::testing::DirectorStage;

// Compares sixteen floats in storage order. GLM stores matrices by column, so this also pins
// Mat4::m to column order: a transposed matrix would fail. The tolerance is absolute for elements
// up to 1 in size and relative above that, so at 1e-4 an expected -640 may be off by 0.064.
void expectNear(const Mat4& actual, const glm::mat4& expected, float tolerance = 1e-4f) {
    const float* want = glm::value_ptr(expected);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], want[i], tolerance * std::max(1.0f, std::abs(want[i]))) << "element " << i;
    }
}

// The eye sits at height / 1.1566; the field of view is the one at which the plane z = 0 spans the
// window's height from there (a little over 60 degrees).
glm::mat4 glmPerspective3D(float width, float height) {
    // For a height of 720 the eye is about 622.5 units from the plane, which gives a field of view
    // of 2 * atan(360 / 622.5), about 60.1 degrees. The far plane lies half a window height behind
    // z = 0, here at about 982.5 from the eye.
    float eye = height / 1.1566f;
    glm::vec3 centre(width / 2, height / 2, 0);
    return glm::perspective(2.0f * std::atan(height / 2 / eye), width / height, 10.0f, eye + height / 2) *
           glm::lookAt(glm::vec3(centre.x, centre.y, eye), centre, glm::vec3(0, 1, 0));
}

// No window size or projection is set here, so the projection stack still holds identity although
// the projection type already reads as 3D.
TEST(DirectorProjection, DefaultsWithoutConfiguration) {
    DirectorStage stage;
    EXPECT_EQ(stage.director->getProjection(), Director::Projection::_3D);
    EXPECT_EQ(stage.director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(stage.director->getMatrix(Stack::PROJECTION), Mat4::IDENTITY);
}

TEST(DirectorProjection, TwoAndThreeDimensionsAgainstGlm) {
    DirectorStage stage;
    Director* director = stage.director;
    director->setWinSize(Size(1280, 720));
    director->setProjection(Director::Projection::_2D);
    expectNear(director->getMatrix(Stack::PROJECTION), glm::ortho(0.0f, 1280.0f, 0.0f, 720.0f, -1024.0f, 1024.0f));
    EXPECT_EQ(director->getMatrix(Stack::MODELVIEW), Mat4::IDENTITY);
    // UI points count y down from the top and GL points count it up from the bottom, so the UI's
    // origin is (0, 720) in GL, and converting that point back gives (0, 0).
    Vec2 gl = director->convertToGL(Vec2(0, 0));
    EXPECT_NEAR(gl.x, 0, 1e-3);
    EXPECT_NEAR(gl.y, 720, 1e-3);
    Vec2 back = director->convertToUI(Vec2(0, 720));
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    director->setProjection(Director::Projection::_3D);
    expectNear(director->getMatrix(Stack::PROJECTION), glmPerspective3D(1280, 720));
    // The window point is cast at the depth of the origin, as GLM's unProject does at that depth.
    glm::mat4 toClip = glmPerspective3D(1280, 720);
    // The origin times the matrix is simply its fourth column, so z / w comes from there, and the
    // rest maps -1..1 onto the 0..1 depth range of a window. For this window the depth is about
    // 0.994; another depth would put the unprojected point off the z = 0 plane and shift x and y.
    float depth = (toClip[3][2] / toClip[3][3] + 1.0f) / 2.0f;
    glm::vec4 viewport(0, 0, 1280, 720);
    gl = director->convertToGL(Vec2(320, 180));
    // GLM's window y runs upwards, so the UI's 180 goes in as 720 - 180 = 540.
    glm::vec3 want = glm::unProject(glm::vec3(320, 720 - 180, depth), glm::mat4(1.0f), toClip, viewport);
    EXPECT_NEAR(gl.x, want.x, 1e-2);
    EXPECT_NEAR(gl.y, want.y, 1e-2);
    back = director->convertToUI(gl);
    // The way back projects the point at z = 0 and flips y once more, so the pair of conversions
    // is tested against GLM in both directions.
    glm::vec3 window = glm::project(glm::vec3(gl.x, gl.y, 0), glm::mat4(1.0f), toClip, viewport);
    EXPECT_NEAR(back.x, window.x, 1e-2);
    EXPECT_NEAR(back.y, 720 - window.y, 1e-2);
}

// Under either projection a point of the UI's plane lands on its own window pixel, the window's
// corners and its centre alike: a picture drawn at whole points meets the pixel grid.
TEST(DirectorProjection, UiPointsLandOnTheirOwnPixels) {
    DirectorStage stage;
    Director* director = stage.director;
    const float width = 960, height = 600;
    director->setWinSize(Size(width, height));
    for (const auto projection : {Director::Projection::_2D, Director::Projection::_3D}) {
        director->setProjection(projection);
        const Mat4& toClip = director->getMatrix(Stack::PROJECTION);
        for (const Vec2 point : {Vec2(0, 0), Vec2(80, 0), Vec2(width, height), Vec2(100, 452), Vec2(480, 300)}) {
            // Dividing by w matters only in 3D, where it holds the distance from the eye; in 2D it
            // is 1. Worked for x = 80 in 2D: 80 * 2 / 960 - 1 = -0.8333, and (-0.8333 + 1) / 2 *
            // 960 is 80 again.
            glm::vec4 clip = glm::make_mat4(toClip.m) * glm::vec4(point.x, point.y, 0, 1);
            EXPECT_NEAR((clip.x / clip.w + 1) / 2 * width, point.x, 2e-3f) << static_cast<int>(projection);
            EXPECT_NEAR((clip.y / clip.w + 1) / 2 * height, point.y, 2e-3f) << static_cast<int>(projection);
        }
    }
    EXPECT_FLOAT_EQ(director->getZEye(), height / 1.1566f);
}

TEST(DirectorProjection, CustomAndUnrecognisedLeaveTheMatrices) {
    DirectorStage stage;
    Director* director = stage.director;
    director->setWinSize(Size(800, 600));
    // Setting 2D first puts a matrix other than identity on the stack, so leaving it alone can be
    // told from resetting it.
    director->setProjection(Director::Projection::_2D);
    // Held by value, so the later projection changes cannot alter what they are compared with.
    Mat4 before = director->getMatrix(Stack::PROJECTION);
    director->setProjection(Director::Projection::CUSTOM);
    EXPECT_EQ(director->getMatrix(Stack::PROJECTION), before);
    // Capturing starts after the CUSTOM call, so the entry checked below comes from the unknown
    // value 7.
    zubo::testing::CapturedMirelLog log;
    director->setProjection(static_cast<Director::Projection>(7));
    EXPECT_EQ(director->getMatrix(Stack::PROJECTION), before);
    EXPECT_EQ(static_cast<int>(director->getProjection()), 7) << "stored all the same";
    // This must be an ASSERT: it ends the test before back() is called on an empty list.
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().text, "mirel2d: Director: unrecognized projection");
}

// Translations by small whole numbers are exact in floats, which is why these matrices can be
// compared with EXPECT_EQ.
TEST(DirectorMatrices, StacksPushPopAndReadTheModelViewForOtherTypes) {
    DirectorStage stage;
    Director* director = stage.director;
    Mat4 moved;
    Mat4::createTranslation(1, 2, 3, &moved);
    // The push keeps the identity underneath, so the load and multiply below change just the top
    // entry and the matching pop brings the identity back.
    director->pushMatrix(Stack::MODELVIEW);
    director->loadMatrix(Stack::MODELVIEW, moved);
    // A stack type outside the enum reads the model view matrix; it shows the translation just
    // loaded there, not an identity.
    EXPECT_EQ(director->getMatrix(static_cast<Stack>(5)), moved);
    // Two translations multiplied add up: (1, 2, 3) twice is (2, 4, 6).
    director->multiplyMatrix(Stack::MODELVIEW, moved);
    Mat4 twice;
    Mat4::createTranslation(2, 4, 6, &twice);
    EXPECT_EQ(director->getMatrix(Stack::MODELVIEW), twice);
    director->popMatrix(Stack::MODELVIEW);
    EXPECT_EQ(director->getMatrix(Stack::MODELVIEW), Mat4::IDENTITY);
    director->popMatrix(Stack::MODELVIEW);
    EXPECT_EQ(director->getMatrix(Stack::MODELVIEW), Mat4::IDENTITY) << "an unpaired pop keeps the bottom";
    // Pushing on an unknown type must do no harm to the real stacks, and the reset that follows
    // must clear the texture matrix loaded in between.
    director->pushMatrix(static_cast<Stack>(9));
    director->loadMatrix(Stack::TEXTURE, moved);
    director->resetMatrixStack();
    EXPECT_EQ(director->getMatrix(Stack::TEXTURE), Mat4::IDENTITY);
}

// Camera::create takes its type and matrices from the director's projection and window size at
// that moment, so a new camera is made after each projection change.
TEST(CameraDefaults, TwoAndThreeDimensionsAgainstGlm) {
    DirectorStage stage;
    Director* director = stage.director;
    director->setWinSize(Size(960, 640));
    director->setProjection(Director::Projection::_2D);
    Camera* flat = Camera::create();
    expectNear(flat->getProjectionMatrix(), glm::ortho(0.0f, 960.0f, 0.0f, 640.0f, -1024.0f, 1024.0f));
    EXPECT_EQ(flat->getViewMatrix(), Mat4::IDENTITY);
    EXPECT_EQ(flat->getType(), Camera::Type::ORTHOGRAPHIC);

    director->setProjection(Director::Projection::_3D);
    Camera* deep = Camera::create();
    // The helper already contains the look-at part, so it is compared with view and projection
    // combined, not with the projection alone.
    expectNear(deep->getViewProjectionMatrix(), glmPerspective3D(960, 640), 1e-3f);
    EXPECT_EQ(deep->getType(), Camera::Type::PERSPECTIVE);
}

TEST(CameraDefaults, LookAtAndUnprojectAgainstGlm) {
    DirectorStage stage;
    // The field of view is given in degrees here, while GLM wants radians.
    Camera* camera = Camera::createPerspective(45, 4.0f / 3, 1, 500);
    // The position is set before lookAt, which has to turn the camera from where it stands.
    camera->setPosition3D(Vec3(30, -20, 120));
    camera->lookAt(Vec3(5, 10, 0), Vec3(0, 1, 0));
    glm::mat4 view = glm::lookAt(glm::vec3(30, -20, 120), glm::vec3(5, 10, 0), glm::vec3(0, 1, 0));
    expectNear(camera->getViewMatrix(), view, 1e-3f);
    glm::mat4 projection = glm::perspective(glm::radians(45.0f), 4.0f / 3, 1.0f, 500.0f);
    expectNear(camera->getViewProjectionMatrix(), projection * view, 1e-3f);

    Size viewport(800, 600);
    // The z of a screen point is depth: 0 on the near plane, 1 on the far plane. Screen y counts
    // from the top, so (710, 45) becomes y = 555 for GLM.
    for (Vec3 screen : {Vec3(0, 0, 0), Vec3(400, 300, 0.5f), Vec3(710, 45, 1), Vec3(123, 456, 0.25f)}) {
        Vec3 world = camera->unproject(viewport, screen);
        glm::vec3 want = glm::unProject(glm::vec3(screen.x, viewport.height - screen.y, screen.z), view, projection,
                                        glm::vec4(0, 0, viewport.width, viewport.height));
        // Points near the far plane lie hundreds of units away, so the tolerance grows with the
        // expected value.
        EXPECT_NEAR(world.x, want.x, 1e-2f * std::max(1.0f, std::abs(want.x)));
        EXPECT_NEAR(world.y, want.y, 1e-2f * std::max(1.0f, std::abs(want.y)));
        EXPECT_NEAR(world.z, want.z, 1e-2f * std::max(1.0f, std::abs(want.z)));
    }
}

TEST(CameraDefaults, ACustomProjectionLogsAndKeepsIdentities) {
    DirectorStage stage;
    stage.director->setWinSize(Size(960, 640));
    stage.director->setProjection(Director::Projection::CUSTOM);
    // Started after setProjection, so what is captured comes from creating the camera.
    zubo::testing::CapturedMirelLog log;
    Camera* camera = Camera::create();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getProjectionMatrix(), Mat4::IDENTITY);
    EXPECT_EQ(camera->getViewProjectionMatrix(), Mat4::IDENTITY);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().text, "unrecognized projection");
}

// A node that notes the camera each of its draws was made for.
class CameraWitness : public mirel2d::Node {
public:
    // The node is autoreleased, so the test does not delete it. The vector stays the caller's and
    // must outlive every draw.
    static CameraWitness* create(std::vector<const Camera*>* seen) {
        auto* node = new CameraWitness(seen);
        node->autorelease();
        return node;
    }
    // Appends the static visiting camera on each draw, so the vector's order is the order of the
    // camera passes.
    void draw(mirel2d::IRenderer*, const Mat4&, uint32_t) override { seen->push_back(Camera::getVisitingCamera()); }

private:
    explicit CameraWitness(std::vector<const Camera*>* seen) : seen(seen) {}
    std::vector<const Camera*>* seen;
};

TEST(SceneCameras, TheDefaultCameraIsDrawnLastAndAnInvisibleOneNever) {
    DirectorStage stage;
    Director* director = stage.director;
    director->setWinSize(Size(640, 480));
    mirel2d::Scene* scene = mirel2d::Scene::create();
    EXPECT_EQ(scene->getDescription(), "<Scene | tag = -1>");
    std::vector<const Camera*> seen;
    CameraWitness* witness = CameraWitness::create(&seen);
    // The mask carries two flags, so the node is drawn once for the default camera and once for
    // the USER1 camera.
    witness->setCameraMask(static_cast<uint16_t>(mirel2d::CameraFlag::DEFAULT) |
                           static_cast<uint16_t>(mirel2d::CameraFlag::USER1));
    scene->addChild(witness);
    Camera* user = Camera::createOrthographic(640, 480, -1, 1);
    user->setCameraFlag(mirel2d::CameraFlag::USER1);
    Camera* hidden = Camera::createOrthographic(640, 480, -1, 1);
    hidden->setCameraFlag(mirel2d::CameraFlag::USER2);
    hidden->setVisible(false);
    scene->addChild(user);
    scene->addChild(hidden);
    director->runWithScene(scene);
    director->updateLogic();
    // The scene lists its cameras with the default one first and the invisible one included; the
    // drawing order checked below differs, with the default camera last.
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{scene->getDefaultCamera(), user, hidden}));
    zubo::testing::RecordingRenderer renderer;
    scene->renderCameras(&renderer);
    EXPECT_EQ(seen, (std::vector<const Camera*>{user, scene->getDefaultCamera()}));
    // Outside the passes there is no visiting camera, while the default camera is that of the
    // running scene.
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
    EXPECT_EQ(Camera::getDefaultCamera(), scene->getDefaultCamera());
    EXPECT_EQ(director->getMatrix(Stack::PROJECTION), Mat4::IDENTITY) << "each pass pops what it pushed";
    user->removeFromParent();
    EXPECT_EQ(scene->getCameras().size(), 2u);
}

TEST(SceneCameras, AProjectionChangeSetsTheDefaultCameraUpAgain) {
    DirectorStage stage;
    Director* director = stage.director;
    // The change of projection reaches the scene's camera as an event, so the dispatcher is on
    // before the scene is made. The scene is not run in this test.
    director->getEventDispatcher()->setEnabled(true);
    director->setWinSize(Size(640, 480));
    director->setProjection(Director::Projection::_3D);
    mirel2d::Scene* scene = mirel2d::Scene::create();
    EXPECT_EQ(scene->getDefaultCamera()->getType(), Camera::Type::PERSPECTIVE);
    director->setProjection(Director::Projection::_2D);
    EXPECT_EQ(scene->getDefaultCamera()->getType(), Camera::Type::ORTHOGRAPHIC);
}

TEST(SceneLights, LightsAreInTheirSceneWhileRunning) {
    DirectorStage stage;
    mirel2d::Scene* scene = mirel2d::Scene::create();
    auto* spot = mirel2d::SpotLight::create(Vec3(0, 0, -1), Vec3(1, 2, 3), mirel2d::Color3B(255, 0, 0), 0, 0.5f, 9);
    auto* ambient = mirel2d::AmbientLight::create(mirel2d::Color3B(10, 20, 30));
    scene->addChild(spot);
    scene->addChild(ambient);
    // Being a child is not enough: lights are listed once the scene runs, and a removed light
    // drops out of the list.
    EXPECT_TRUE(scene->getLights().empty());
    stage.director->runWithScene(scene);
    stage.director->updateLogic();
    EXPECT_EQ(scene->getLights(), (std::vector<mirel2d::BaseLight*>{spot, ambient}));
    // The inner angle was given as 0, whose cosine is exactly 1.
    EXPECT_EQ(spot->getCosInnerAngle(), 1.0f);
    EXPECT_EQ(spot->getLightType(), mirel2d::LightType::SPOT);
    Vec3 direction = spot->getDirection();
    EXPECT_NEAR(direction.x, 0, 1e-5f);
    EXPECT_NEAR(direction.y, 0, 1e-5f);
    EXPECT_NEAR(direction.z, -1, 1e-5f);
    ambient->removeFromParent();
    EXPECT_EQ(scene->getLights(), (std::vector<mirel2d::BaseLight*>{spot}));
}

}  // namespace

namespace {

TEST(DirectorConfiguration, TheDictionaryAndTheDeviceFacts) {
    // The configuration is a singleton; starting from a fresh one keeps entries set by other tests
    // out of these checks.
    mirel2d::Configuration::destroyInstance();
    mirel2d::Configuration* configuration = mirel2d::Configuration::getInstance();
    EXPECT_EQ(configuration->getValue("mirel2d.version").asString(), "mirel2d 3.4");
    EXPECT_EQ(std::string(mirel2d::mirel2dVersion()), "mirel2d 3.4");
    EXPECT_EQ(configuration->getValue("mirel2d.build_type").asString(), "RELEASE");
    // The fallback is true, so reading false shows that the key itself is present.
    EXPECT_FALSE(configuration->getValue("mirel2d.compiled_with_profiler", mirel2d::Value(true)).asBool());
    EXPECT_EQ(configuration->getValue("absent", mirel2d::Value(5)).asInt(), 5);
    zubo::testing::DrawingScope drawing;
    // The limits are set before gatherDeviceInfo, which copies them into the dictionary.
    drawing.hal.limitTextureSize = 2048;
    drawing.hal.limitSamples = 8;
    drawing.hal.unsupportedFormats = {32};
    configuration->gatherDeviceInfo();
    EXPECT_EQ(configuration->getValue("gl.max_texture_size").asInt(), 2048);
    EXPECT_EQ(configuration->getValue("gl.max_samples_allowed").asInt(), 8);
    EXPECT_TRUE(configuration->getValue("gl.supports_ETC1").asBool());
    EXPECT_TRUE(configuration->getValue("gl.supports_S3TC").asBool());
    EXPECT_FALSE(configuration->getValue("gl.supports_PVRTC").asBool()) << "one of the four is missing";
    mirel2d::Configuration::destroyInstance();
}

TEST(DirectorConfiguration, TheDirectorStartsFromTheConfiguration) {
    mirel2d::Configuration::destroyInstance();
    mirel2d::Configuration* configuration = mirel2d::Configuration::getInstance();
    // These values must be in place before the stage is built, since the director reads them as it
    // starts.
    configuration->setValue("mirel2d.fps", mirel2d::Value(30));
    configuration->setValue("mirel2d.display_fps", mirel2d::Value(true));
    configuration->setValue("mirel2d.gl.projection", mirel2d::Value("2d"));
    configuration->setValue("mirel2d.texture.pixel_format_for_png", mirel2d::Value("rgba4444"));
    {
        DirectorStage stage;
        EXPECT_EQ(stage.director->getAnimationInterval(), 1.0 / 30);
        EXPECT_TRUE(stage.director->isDisplayStats());
        EXPECT_EQ(stage.director->getProjection(), Director::Projection::_2D);
        EXPECT_EQ(mirel2d::Texture2D::getDefaultAlphaPixelFormat(), mirel2d::Texture2D::PixelFormat::RGBA4444);
        // The default pixel format is static and would outlast the stage, so it is put back for
        // later tests.
        mirel2d::Texture2D::setDefaultAlphaPixelFormat(mirel2d::Texture2D::PixelFormat::RGBA8888);
    }
    // The inner scope has ended, so getInstance makes a new configuration. It has no fps entry and
    // returns the fallback 60; a result of 30 would mean the old one had survived.
    EXPECT_EQ(mirel2d::Configuration::getInstance()->getValue("mirel2d.fps", mirel2d::Value(60)).asInt(), 60)
        << "the director took the configuration with it";
    mirel2d::Configuration::destroyInstance();
}

}  // namespace
