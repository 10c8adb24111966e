/*
 * Builds a three-bone armature in code, draws it through the UI renderer and compares each picture
 * with one numpy rasterises from precomputed skin quads. The fixture registers the skeleton and
 * its single movement with the global armature data manager, from which both tests then create
 * their armature by name. One test makes a new scene and armature for each frame, the other moves
 * a single armature through the same frames. The sprite sheet is loaded and the data registered
 * before an armature is created, and the director's logic update comes before each presented
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

#include "armature_pixel_fixtures.inc"

// File names are appended directly, so the folder must already end in its separator.
const std::string kArmatures = kArmaturePixels;

class UiArmaturePixels : public UiSceneDevice {
protected:
    void TearDown() override {
        // The manager is a singleton that outlives a test, so its data is dropped here and the
        // next test registers its own.
        mirelstudio::ArmatureDataManager::destroyInstance();
        UiSceneDevice::TearDown();
    }

    // Three bones in a chain, each with a sprite of the sheet, turning over 20 frames.
    static void registerTrio() {
        using namespace mirelstudio;
        ArmatureData* armature = ArmatureData::create();
        armature->name = "trio";
        armature->version = 1.0f;
        MovementData* movement = MovementData::create();
        movement->name = "bend";
        // The keys sit at frames 0 and 20, which makes 21 frames counting both ends.
        movement->duration = 21;
        int index = 0;
        for (const PixelBone& spec : kPixelBones) {
            BoneData* bone = BoneData::create();
            bone->name = spec.name;
            // A negative parent marks a root bone, which gets an empty parent name; otherwise the
            // value is an index into the same table.
            bone->parentName = spec.parent >= 0 ? kPixelBones[spec.parent].name : "";
            SpriteDisplayData* display = SpriteDisplayData::create();
            // The sprite follows the bone's place in the table: the first bone shows part0.png,
            // the second part1.png.
            display->displayName = "part" + std::to_string(index++) + ".png";
            bone->addDisplayData(display);
            armature->addBoneData(bone);
            MovementBoneData* track = MovementBoneData::create();
            // The track carries its bone's name, which is what ties the key frames to that bone.
            track->name = spec.name;
            for (const auto& [frameIndex, x, rotation] :
                 {std::tuple{0, spec.x0, spec.r0}, std::tuple{20, spec.x1, spec.r1}}) {
                FrameData* frame = FrameData::create();
                frame->frameIndex = frameIndex;
                frame->x = x;
                // Equal and opposite skews turn the bone without shearing it.
                frame->skewX = rotation;
                frame->skewY = -rotation;
                track->addFrameData(frame);
            }
            movement->addMovementBoneData(track);
        }
        AnimationData* animation = AnimationData::create();
        animation->name = "trio";
        animation->addMovement(movement);
        // Armature and animation data share one key, so creating "trio" finds both.
        ArmatureDataManager::getInstance()->addArmatureData("trio", armature);
        ArmatureDataManager::getInstance()->addAnimationData("trio", animation);
    }
};

// Three skinned bones of an ImageMagick sheet, paused at frames 0, 10 and 20: numpy's rasterisation
// of the skin quads it poses from the same key frames (tests/fixtures/mirel2d/make_armature_pixel_fixtures.py).
TEST_F(UiArmaturePixels, PausedArmaturesMatchNumpy) {
    ZUBO_REQUIRE_GL();
    Start(false);
    mirelstudio::ArmatureDataManager::getInstance()->addSpriteFrameFromFile(kArmatures + "sheet.plist",
                                                                            kArmatures + "sheet.png");
    registerTrio();
    for (int frame : kPixelFrames) {
        SCOPED_TRACE(frame);
        mirel2d::Scene* scene = mirel2d::Scene::create();
        mirelstudio::Armature* armature = mirelstudio::Armature::create("trio");
        ASSERT_NE(armature, nullptr);
        // Playing selects the movement that the next call seeks in; the zeros ask for no blend-in
        // and no loop.
        armature->getAnimation()->play("bend", 0, 0);
        armature->getAnimation()->gotoAndPause(frame);
        armature->setPosition(kPixelPlace[0], kPixelPlace[1]);
        scene->addChild(armature);
        // Only the first pass finds no running scene; later passes replace the one before.
        if (director->getRunningScene() == nullptr) {
            director->runWithScene(scene);
        } else {
            director->replaceScene(scene);
        }
        director->updateLogic();
        const std::vector<uint8_t> picture = PresentFrame();
        // An empty string means the pictures agree within the tolerance, and otherwise the text
        // explains the failure. Frame 10 is compared with pose_10.bin, a pose between the two
        // keys.
        EXPECT_EQ(WithinAPixel(picture, NumpyFrame({"triangles," + kArmatures + "sheet.png," + kArmatures + "pose_" +
                                                    std::to_string(frame) + ".bin,0,0"})),
                  "");
    }
}

// One armature drawn at every frame in turn: each picture follows the pose, not the first one drawn.
TEST_F(UiArmaturePixels, AnArmatureShownAgainFollowsItsPose) {
    ZUBO_REQUIRE_GL();
    Start(false);
    mirelstudio::ArmatureDataManager::getInstance()->addSpriteFrameFromFile(kArmatures + "sheet.plist",
                                                                            kArmatures + "sheet.png");
    registerTrio();
    mirel2d::Scene* scene = mirel2d::Scene::create();
    mirelstudio::Armature* armature = mirelstudio::Armature::create("trio");
    ASSERT_NE(armature, nullptr);
    armature->setPosition(kPixelPlace[0], kPixelPlace[1]);
    scene->addChild(armature);
    director->runWithScene(scene);
    armature->getAnimation()->play("bend", 0, 0);
    for (int frame : kPixelFrames) {
        SCOPED_TRACE(frame);
        // The armature has already been drawn on later passes, so vertices kept from frame 0 would
        // fail at frame 10.
        armature->getAnimation()->gotoAndPause(frame);
        director->updateLogic();
        const std::vector<uint8_t> picture = PresentFrame();
        EXPECT_EQ(WithinAPixel(picture, NumpyFrame({"triangles," + kArmatures + "sheet.png," + kArmatures + "pose_" +
                                                    std::to_string(frame) + ".bin,0,0"})),
                  "");
    }
}

}  // namespace
}  // namespace zubo::mirelui
