/*
 * Checks how a collider detector turns contour points into bodies whose vertices follow a matrix.
 * A body starts with zeroed vertices, refreshVertices moves them once the detector is active, and
 * init drops the bodies again. The input points, the matrix and the expected positions are
 * constants that belong together, so a change to one needs the others recomputed.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/collider_detector.h"

#include <gtest/gtest.h>

#include "armature_runtime_expectations.inc"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"

namespace mirelstudio {
namespace {

class ArmatureColliderTest : public ::testing::Test {
protected:
    // Objects made by create() are held by the autorelease pool, so clearing it keeps one test's
    // leftovers out of the next.
    void TearDown() override { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

    ContourData* contour() {
        ContourData* made = ContourData::create();
        for (const auto& vertex : kColliderVertices) {
            made->addVertex(mirel2d::Vec2(vertex[0], vertex[1]));
        }
        return made;
    }
};

// Vertices moved by numpy's product with the same column-major matrix, only while active.
TEST_F(ArmatureColliderTest, BodiesFollowTheTransformWhileActive) {
    ColliderDetector* detector = ColliderDetector::create(nullptr);
    ASSERT_NE(detector, nullptr);
    mirel2d::Vector<ContourData*> contours;
    contours.pushBack(contour());
    contours.pushBack(contour());
    detector->addContours(contours);
    ASSERT_EQ(detector->getBodies().size(), 2u);
    ColliderBody* body = detector->getBodies().at(0);
    EXPECT_EQ(body->getTransformedVertices(), std::vector<mirel2d::Vec2>(4, mirel2d::Vec2(0, 0)));

    const mirel2d::Mat4 matrix(kColliderMatrix);
    // The detector has not been activated yet, so the same matrix that moves the vertices further
    // down must leave them at zero here.
    detector->refreshVertices(matrix);
    EXPECT_EQ(body->getTransformedVertices(), std::vector<mirel2d::Vec2>(4, mirel2d::Vec2(0, 0)));

    detector->setActive(true);
    detector->refreshVertices(matrix);
    for (ColliderBody* each : detector->getBodies()) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(each->getTransformedVertices()[i].x, kColliderMoved[i][0], 1e-5) << i;
            EXPECT_NEAR(each->getTransformedVertices()[i].y, kColliderMoved[i][1], 1e-5) << i;
        }
    }
    // The detector keeps its contours alive.
    EXPECT_EQ(body->getContourData()->getReferenceCount(), 3u);
}

TEST_F(ArmatureColliderTest, InitEmptiesTheBodies) {
    ColliderDetector* detector = ColliderDetector::create(nullptr);
    detector->addContour(contour());
    detector->init();
    EXPECT_TRUE(detector->getBodies().empty());
    EXPECT_FALSE(detector->getActive());
}

}  // namespace
}  // namespace mirelstudio
