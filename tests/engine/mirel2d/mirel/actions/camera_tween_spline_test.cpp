#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/mirel2d/mirel/actions/action_camera.h"
#include "engine/mirel2d/mirel/actions/action_catmull_rom.h"
#include "engine/mirel2d/mirel/actions/action_tween.h"
#include "orbit_expectations.inc"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d {
namespace {

using actiontest::ActionStage;
using zubo::testing::CapturedMirelLog;

glm::vec3 Glm(const Vec3& v) { return glm::vec3(v.x, v.y, v.z); }

void ExpectMatrix(const Mat4& actual, const glm::mat4& expected) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual.m[column * 4 + row], expected[column][row], 1e-5f)
                << "column " << column << " row " << row;
        }
    }
}

TEST(MirelCameraActionsTest, TheOrbitsEyeMatchesNumpy) {
    ActionStage stage;
    for (const OrbitCase& c : kOrbitCases) {
        SCOPED_TRACE(testing::Message() << "orbit " << c.orbit[0] << " " << c.orbit[2] << " " << c.orbit[4] << " t "
                                        << c.t);
        OrbitCamera* orbit =
            OrbitCamera::create(1, c.orbit[0], c.orbit[1], c.orbit[2], c.orbit[3], c.orbit[4], c.orbit[5]);
        orbit->startWithTarget(stage.node());
        orbit->update(c.t);
        const double tolerance = 1e-12;
        EXPECT_NEAR(orbit->getEye().x, c.eye[0], tolerance);
        EXPECT_NEAR(orbit->getEye().y, c.eye[1], tolerance);
        EXPECT_NEAR(orbit->getEye().z, c.eye[2], tolerance);
    }
}

// Through the action manager the look-at lands in the node's transform: bare for a node anchored
// at its origin, turned about the anchor otherwise.
TEST(MirelCameraActionsTest, TheLookAtIsInstalledAboutTheAnchorAsGlmMakesIt) {
    ActionStage stage;
    Node* bare = stage.node();
    Node* anchored = stage.node();
    anchored->setContentSize(Size(100, 50));
    anchored->setAnchorPoint(Vec2(0.5f, 0.5f));
    anchored->setPosition(50, 25);
    OrbitCamera* orbit = OrbitCamera::create(1, 1, 0, 0, 180, 0, 0);
    bare->runAction(orbit);
    anchored->runAction(orbit->clone());
    stage.frames({0, 0.5f});
    EXPECT_NEAR(orbit->getEye().x, FLT_EPSILON, 1e-12) << "on +x at half time";
    glm::mat4 look = glm::lookAt(Glm(orbit->getEye()), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    ExpectMatrix(bare->getNodeToParentTransform(), look);
    ExpectMatrix(anchored->getNodeToParentTransform(), glm::translate(glm::mat4(1), glm::vec3(50, 25, 0)) * look *
                                                           glm::translate(glm::mat4(1), glm::vec3(-50, -25, 0)));
    stage.frame(0.5f);
    EXPECT_EQ(bare->getNumberOfRunningActions(), 0);
    SCOPED_TRACE("the last transform stays");
    ExpectMatrix(bare->getNodeToParentTransform(),
                 glm::lookAt(Glm(orbit->getEye()), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)));
}

TEST(MirelCameraActionsTest, SettersWithoutATargetOnlyStore) {
    ActionStage stage;
    auto* camera = new ActionCamera();
    camera->autorelease();
    camera->setEye(1, 2, 3);
    camera->setCenter(Vec3(4, 5, 6));
    camera->setUp(Vec3(0, 0, 1));
    EXPECT_EQ(camera->getEye(), Vec3(1, 2, 3));
    EXPECT_EQ(camera->getCenter(), Vec3(4, 5, 6));
    ActionCamera* copy = camera->clone();
    EXPECT_EQ(copy->getDuration(), 0);
    EXPECT_EQ(copy->getEye(), Vec3(0, 0, FLT_EPSILON));
    EXPECT_EQ(copy->getUp(), Vec3(0, 1, 0));
    EXPECT_NE(OrbitCamera::create(1, 1, 0, 0, 90, 0, 0)->reverse(), nullptr);
}

// Records what the tween hands it.
class TweenedNode : public Node, public ActionTweenDelegate {
public:
    static TweenedNode* create() {
        auto* node = new TweenedNode();
        node->autorelease();
        return node;
    }
    void updateTweenAction(float value, const std::string& key) override { received.emplace_back(value, key); }
    std::vector<std::pair<float, std::string>> received;
};

TEST(MirelActionTweenTest, RunsFromTheStartToExactlyTheEndAndBack) {
    ActionStage stage;
    TweenedNode* node = stage.running(TweenedNode::create());
    ActionTween* tween = ActionTween::create(1, "width", 10, 30);
    node->runAction(tween);
    stage.frames({0, 0.5f, 0.5f});
    using Received = std::vector<std::pair<float, std::string>>;
    EXPECT_EQ(node->received, (Received{{10.0f, "width"}, {20.0f, "width"}, {30.0f, "width"}}));
    node->received.clear();
    node->runAction(tween->reverse());
    stage.frames({0, 1});
    EXPECT_EQ(node->received, (Received{{30.0f, "width"}, {10.0f, "width"}}));
}

TEST(MirelActionTweenTest, ATargetThatIsNoDelegateGetsNothing) {
    ActionStage stage;
    CapturedMirelLog log;
    Node* plain = stage.node();
    plain->runAction(ActionTween::create(1, "width", 0, 1));
    stage.frames({0, 1});
    EXPECT_TRUE(log.Contains("ActionTween: the target"));
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
}

TEST(MirelSplineInitialisersTest, CatmullRomIsACardinalSplineOfTensionOneHalf) {
    ActionStage stage;
    PointArray* points = PointArray::create();
    points->addControlPoint(Vec2(0, 0));
    points->addControlPoint(Vec2(10, 5));
    uint32_t before = points->getReferenceCount();
    auto* to = new CatmullRomTo();
    auto* by = new CatmullRomBy();
    auto* cardinal = new CardinalSplineTo();
    EXPECT_TRUE(to->initWithDuration(2, points));
    EXPECT_TRUE(by->initWithDuration(0, points));
    EXPECT_TRUE(cardinal->initWithDuration(1, points, 0.2f));
    EXPECT_EQ(to->getTension(), 0.5f);
    EXPECT_EQ(by->getTension(), 0.5f);
    EXPECT_EQ(cardinal->getTension(), 0.2f);
    EXPECT_EQ(to->getDuration(), 2);
    EXPECT_EQ(by->getDuration(), FLT_EPSILON);
    EXPECT_EQ(to->getPoints(), points);
    EXPECT_EQ(points->getReferenceCount(), before + 3);
    EXPECT_EQ(points->count(), 2u);
    for (CardinalSplineTo* spline :
         {static_cast<CardinalSplineTo*>(to), static_cast<CardinalSplineTo*>(by), cardinal}) {
        spline->release();
    }
    EXPECT_EQ(points->getReferenceCount(), before);
}

}  // namespace
}  // namespace mirel2d
