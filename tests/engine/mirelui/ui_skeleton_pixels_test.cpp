#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/spine/nodes/skeleton_animation.h"
#include "engine/mirel2d/spine/nodes/skeleton_batch.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

#include "skeleton_expectations.inc"

const std::string kSkeletons = ZUBO_SKELETON_FIXTURES;

class UiSkeletonPixels : public UiSceneDevice {
protected:
    void TearDown() override {
        UiSceneDevice::TearDown();
        spine::SkeletonBatch::destroyInstance();
    }
};

// The probe skeleton (regions, a tinted mesh and a weighted mesh on a turned bone chain) posed
// kProbeTime seconds into its animation: numpy's rasterisation of the same textured triangles,
// posed by numpy from the file (tests/fixtures/spine/make_skeleton_fixtures.py).
TEST_F(UiSkeletonPixels, APosedSkeletonMatchesNumpy) {
    ZUBO_REQUIRE_GL();
    Start(false);
    mirel2d::Scene* scene = mirel2d::Scene::create();
    spine::SkeletonAnimation* node =
        spine::SkeletonAnimation::createWithFile(kSkeletons + "probe.json", kSkeletons + "rig.atlas");
    ASSERT_NE(node, nullptr);
    node->setPosition(160, 100);
    ASSERT_NE(node->setAnimation(0, "probe", false), nullptr);
    node->update(kProbeTime);
    node->setTimeScale(0.0f);
    scene->addChild(node);
    director->runWithScene(scene);
    director->updateLogic();
    const std::vector<uint8_t> frame = PresentFrame();
    // The pose covers a good part of the frame, not the background alone.
    size_t covered = 0;
    for (size_t i = 0; i + 2 < frame.size(); i += 3) {
        covered += (uint32_t(frame[i]) << 16 | uint32_t(frame[i + 1]) << 8 | frame[i + 2]) != kBackground;
    }
    EXPECT_GT(covered, 3000u);
    EXPECT_EQ(WithinAPixel(
                  frame, NumpyFrame({"triangles," + kSkeletons + "page.png," + kSkeletons + "probe_pose.bin,160,100"})),
              "");
}

}  // namespace
}  // namespace zubo::mirelui
