// A switch drawn on the device, its strip half slid: the mask picture shows flipped, and the on
// side, the off side and the thumb show only where the mask's alpha passes the switch's threshold
// of 0.1, as numpy's alpha mask of the same picture says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/extension/control_switch.h"
#include "engine/mirel2d/mirel/extension/control_switch_sprite.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

class UiControlSwitchPixels : public UiSceneDevice {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
    }
};

std::string Image(const std::string& picture, int x, int y, bool flipY = false) {
    return "image," + kPictures + picture + "," + std::to_string(x) + "," + std::to_string(y) + ",255,0," +
           (flipY ? "1" : "0") + ",0";
}

TEST_F(UiControlSwitchPixels, AHalfSlidStripShowsThroughTheMasksAlpha) {
    auto sprite = [](const char* picture) { return mirel2d::Sprite::create(kPictures + picture); };
    mirel2d::extension::ControlSwitch* toggle = mirel2d::extension::ControlSwitch::create(
        sprite("switch_mask.png"), sprite("switch_on.png"), sprite("switch_off.png"), sprite("switch_thumb.png"));
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(160, 120);  // its 60 x 30 from (130, 105)
    toggle->getSwitchSprite()->setSliderXPosition(-22);
    mirel2d::Scene* scene = mirel2d::Scene::create();
    scene->addChild(toggle);
    director->runWithScene(scene);
    director->updateLogic();

    // Slid by -22: the on side spans x -22..38 of the mask, the off side 38..98, the thumb 23..53.
    const std::vector<std::string> steps = {
        Image("switch_mask.png", 130, 105, true), "mask,alpha," + kPictures + "switch_mask.png,130,105,0.1",
        Image("switch_on.png", 130 - 22, 105),    Image("switch_off.png", 130 + 38, 105),
        Image("switch_thumb.png", 130 + 23, 105), "mask,none"};
    EXPECT_EQ(Differences(PresentFrame(), NumpyFrame(steps), 1), "");
}

}  // namespace
}  // namespace zubo::mirelui
