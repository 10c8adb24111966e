/*
 * Checks that an armature updated through the dense pose block ends each frame in the same state,
 * bit for bit, as one updated object by object. registerSkeleton() stores the data, a Scene
 * scripts what happens before each update, and play() runs it and writes the bones' state into a
 * Trace of 32-bit words. The scene test plays each scene both ways and compares the traces. Two
 * further tests compare worlds with recorded values and limit how often the block is rebuilt. The
 * data must be registered before an armature is created.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_pose.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/tween.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/runtime/armature_builder.h"

namespace mirelstudio {
namespace {

using zubo::testing::addFrame;
using zubo::testing::ArmatureScope;
using zubo::testing::Key;
using zubo::testing::kFrame;
using zubo::testing::makeMovement;
using zubo::testing::makeTrack;
using zubo::testing::registerArmature;

// Every bone's name, in order: a removed bone leaves a gap in the trace.
std::vector<std::string> boneNames() {
    // One list serves all the skeletons. An armature lacks many of these names, and each missing
    // one is recorded as a gap, so "posed" with its five bones gives thirty gaps a frame.
    std::vector<std::string> names = {"root", "arm", "hand", "leg", "tail"};
    for (int i = 0; i < 30; ++i) {
        names.push_back("b" + std::to_string(i));
    }
    return names;
}

// Writes a bone's rest.
void setRest(BoneData* rest, float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
    rest->x = x;
    rest->y = y;
    rest->skewX = skewX;
    rest->skewY = skewY;
    rest->scaleX = scaleX;
    rest->scaleY = scaleY;
}

// Registers a copy of posed's bones under the name.
ArmatureData* copyOfPosed(const char* name) {
    ArmatureData* copy = ArmatureData::create();
    copy->name = name;
    copy->version = 1.0f;
    // "posed" must be registered already: the result of the lookup is used without a check.
    for (const auto& entry : ArmatureDataManager::getInstance()->getArmatureData("posed")->bones) {
        BoneData* bone = BoneData::create();
        bone->copy(entry.second);
        // Name, parent and displays are set by hand, so nothing here depends on copy() carrying
        // them. The display objects are shared with the original, while the BoneData is new and
        // can be changed without touching "posed".
        bone->name = entry.second->name;
        bone->parentName = entry.second->parentName;
        for (DisplayData* display : entry.second->displays) {
            bone->addDisplayData(display);
        }
        copy->addBoneData(bone);
    }
    ArmatureDataManager::getInstance()->addArmatureData(name, copy);
    return copy;
}

// The skeleton every scene plays: a chain, a sibling and a bone showing a sprite; a loop with
// eased and event frames, a movement that ends with colour keys, and a second loop.
void registerSkeleton(ArmatureScope& scope) {
    addFrame(scope.drawing, "part.png", 4, 4);
    // The middle key reads: frame 12, x 8, rotation 0.7, display 0, no event, easing 2. The last
    // key is at 30 in a movement of 40, so the hand also plays past the end of its track.
    MovementBoneData* hand = makeTrack("hand", {{0, 0, 0.1f}, {12, 8, 0.7f, 0, "", 2}, {30, -4, 2.5f}});
    // The event at frame 20 is what the listener scene hears.
    MovementBoneData* tail = makeTrack("tail", {{0, 1}, {20, 5, 0.3f, 0, "wag"}, {40, 9, -0.3f}});
    MovementData* walk =
        makeMovement("walk", 40, true, 6,
                     {makeTrack("root", {{0, 0, 0}, {40, 30, 3.0f}}),
                      makeTrack("arm", {{0, 2, 0.25f}, {17, 7, -0.5f}, {40, 2, 0.25f}}), hand,
                      makeTrack("leg", {{0, -3, 1.0f}, {25, 4, 1.5f, 0, "", 7}, {40, -3, 1.0f}}), tail});
    MovementBoneData* fading = makeTrack("arm", {{0, 1, 0.2f}, {10, 6, 0.9f}, {20, 3, 0.4f}});
    for (size_t i = 0; i < fading->frames.size(); ++i) {
        FrameData* frame = fading->getFrameData(static_cast<int>(i));
        frame->hasColor = true;
        // The three keys get alpha 255, 195, 135, red 200, 220, 240 and blue 0, 17, 34. Alpha, red
        // and blue change from key to key, so the blend between keys is exercised too.
        frame->a = 255 - 60 * static_cast<int>(i);
        frame->r = 200 + 20 * static_cast<int>(i);
        frame->g = 90;
        frame->b = 17 * static_cast<int>(i);
    }
    // Hand, leg and tail have no track here, so changing to this movement leaves bones without
    // keys.
    MovementData* once =
        makeMovement("once", 20, false, 4, {fading, makeTrack("root", {{0, 5, 0.5f}, {20, -5, 1.25f}})});
    // No blend-in, a speed of 1.5 and a tail with a single key; arm and leg have no track.
    MovementData* spin = makeMovement("spin", 33, true, 0,
                                      {makeTrack("root", {{0, 0, 0}, {33, 0, 6.2f}}),
                                       makeTrack("hand", {{0, 3, 0.0f}, {33, 3, 1.0f}}), makeTrack("tail", {{0, 2}})},
                                      0, 1.5f);
    registerArmature(
        "posed",
        {{"root"}, {"arm", "root", {"part.png"}}, {"hand", "arm", {"part.png"}}, {"leg", "root"}, {"tail", "leg"}},
        {walk, once, spin});
    // Thirty bones, each under bone (i - 1) / 2, moving and turning over a loop of 60 frames.
    std::vector<MovementBoneData*> swings;
    for (int i = 0; i < 30; ++i) {
        // Each bone gets its own turn and distance, from 0.785 and 10 for b0 to 1.075 and 24.5 for
        // b29, so a mix-up between bones shows in the trace.
        const float turn = 0.785f + 0.01f * static_cast<float>(i);
        const float x = 10.0f + 0.5f * static_cast<float>(i);
        swings.push_back(makeTrack("b" + std::to_string(i), {{0, x, 0}, {60, x + 20, turn}}));
    }
    // makeMovement() and registerArmature() take initializer lists, whose length is fixed in the
    // source. Thirty generated tracks and bones are therefore added one by one.
    MovementData* swing = makeMovement("swing", 60, true, 0, {});
    for (MovementBoneData* track : swings) {
        swing->addMovementBoneData(track);
    }
    ArmatureData* treeData = ArmatureData::create();
    treeData->name = "tree";
    treeData->version = 1.0f;
    for (int i = 0; i < 30; ++i) {
        BoneData* bone = BoneData::create();
        bone->name = "b" + std::to_string(i);
        // Integer division makes a binary tree: b1 and b2 hang under b0, and b29 under b14, b6, b2
        // and b0 in turn. The root gets an empty parent name.
        bone->parentName = i > 0 ? "b" + std::to_string((i - 1) / 2) : "";
        treeData->addBoneData(bone);
    }
    AnimationData* treeAnimation = AnimationData::create();
    treeAnimation->name = "tree";
    treeAnimation->addMovement(swing);
    ArmatureDataManager::getInstance()->addArmatureData("tree", treeData);
    ArmatureDataManager::getInstance()->addAnimationData("tree", treeAnimation);
    // The same as posed, with an armature of its own hanging in the tail.
    registerArmature("inner", {{"root"}, {"arm", "root", {"part.png"}}},
                     {makeMovement("walk", 25, true, 0, {makeTrack("arm", {{0, 1, 0.5f}, {25, 9, -1.0f}})})});
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ArmatureData* nest = copyOfPosed("nest");
    ArmatureDisplayData* inner = ArmatureDisplayData::create();
    inner->displayName = "inner";
    // The tail has no displays in "posed", so the inner armature becomes its display 0.
    nest->getBoneData("tail")->addDisplayData(inner);
    // Both names share one animation object, so a change to it would show in each.
    manager->addAnimationData("nest", manager->getAnimationData("posed"));
    // The same as posed, with a rest for the arm whose fields all differ: a swap of any two shows.
    setRest(copyOfPosed("rested")->getBoneData("arm"), 3, -7, 0.4f, -0.9f, 1.5f, 0.6f);
    manager->addAnimationData("rested", manager->getAnimationData("posed"));
}

// One scripted run, which the test plays twice on the same data. A step that changes shared data
// must therefore put it back at frame 0. A heldAtLeast of 0 is the strict case: the block must
// then not hold the armature in any frame.
struct Scene {
    const char* name;
    const char* armature;
    int frames;
    // Run before the update of frame i.
    std::function<void(Armature*, int)> step;
    // The frames at least after whose update the dense block must hold the armature.
    int heldAtLeast;
};

using Trace = std::vector<uint32_t>;

// Keeps the exact bits, so 1.0f becomes 0x3f800000. Compared this way, 0 and -0 differ and a NaN
// equals itself, unlike with a float comparison.
void recordFloat(Trace& trace, float value) { trace.push_back(std::bit_cast<uint32_t>(value)); }

// What the scenes' listeners saw, compared with the rest of the trace.
Trace& heard() {
    // A function static, because the listeners in the scene table capture nothing and need a place
    // to write. It outlives a single play, which is why play() clears it.
    static Trace trace;
    return trace;
}

// Starts the movement in one chosen frame and does nothing in the others, so a step can call it
// unconditionally.
void playAt(Armature* armature, int frame, int when, const char* movement) {
    if (frame == when) {
        armature->getAnimation()->play(movement);
    }
}

const Scene kScenes[] = {
    {"plain loop", "posed", 130, [](Armature* a, int i) { playAt(a, i, 0, "walk"); }, 40},
    {"once to its end", "posed", 60, [](Armature* a, int i) { playAt(a, i, 0, "once"); }, 50},
    {"scaled loop and a change of movement", "posed", 140,
     [](Armature* a, int i) {
         playAt(a, i, 0, "spin");
         playAt(a, i, 70, "walk");
     },
     30},
    {"speed change", "posed", 120,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         if (i == 20) {
             // The movement's own scale is 1, so from here the tweens advance 0.37 frames an
             // update and later 2.5: first between whole frames, then over them.
             a->getAnimation()->setSpeedScale(0.37f);
         }
         if (i == 70) {
             a->getAnimation()->setSpeedScale(2.5f);
         }
     },
     55},
    {"pause and resume", "posed", 100,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         // Frames 15 to 29 pause the whole animation, frames 50 to 59 the leg's tween alone, so
         // that one bone falls behind the others.
         if (i == 15) {
             a->getAnimation()->pause();
         }
         if (i == 30) {
             a->getAnimation()->resume();
         }
         if (i == 50) {
             a->getBone("leg")->getTween()->pause();
         }
         if (i == 60) {
             a->getBone("leg")->getTween()->resume();
         }
     },
     30},
    {"gotoAndPlay mid-movement", "posed", 90,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         if (i == 25) {
             a->getAnimation()->gotoAndPlay(17);
         }
         if (i == 60) {
             // Only the hand's tween is moved, so from here its frame no longer agrees with the
             // rest of the skeleton.
             a->getBone("hand")->getTween()->gotoAndPlay(3);
         }
     },
     34},
    {"a listener that plays and reads bones", "posed", 150,
     [](Armature* a, int i) {
         if (i == 0) {
             a->getAnimation()->setMovementEventCallFunc(
                 [](Armature* armature, MovementEventType type, const std::string& id) {
                     heard().push_back(static_cast<uint32_t>(type));
                     // Reads a world transform in the middle of an update, so the traces differ if
                     // the block raises an event before or after the bones have the state they
                     // have on the per-object path.
                     for (float entry : armature->getBone("hand")->getNodeToArmatureTransform().m) {
                         recordFloat(heard(), entry);
                     }
                     // The first loop of "walk" starts "once", and its completion starts "spin".
                     // That one loops and matches neither branch, so it keeps playing. Both
                     // changes happen inside the callback, while the armature is being updated.
                     if (type == LOOP_COMPLETE && id == "walk") {
                         armature->getAnimation()->play("once");
                     } else if (type == COMPLETE) {
                         armature->getAnimation()->play("spin");
                     }
                 });
             a->getAnimation()->setFrameEventCallFunc([](Bone* bone, const std::string&, int, int) {
                 // The tail's event slows the arm, a different bone, in the middle of the update.
                 // The arm is reached through the bone because the listener captures nothing.
                 bone->getArmature()->getBone("arm")->getTween()->setProcessScale(0.8f);
             });
         }
         playAt(a, i, 0, "walk");
     },
     28},
    {"a bone's frame and world info taken", "posed", 80,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         if (i == 30) {
             // Writes straight into the bone's tween data through the returned pointer; no setter
             // tells of the change.
             a->getBone("arm")->getTweenData()->x += 3;
         }
         if (i == 50) {
             // The result is dropped because the call itself matters: play() uses the same one to
             // keep an armature off the block.
             a->getBone("leg")->getWorldInfo();
         }
     },
     14},
    {"a changed display", "posed", 70,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         if (i == 12) {
             a->getBone("hand")->changeDisplayWithIndex(-1, true);
         }
         if (i == 40) {
             // The leg has no display of its own, so it borrows the arm's sprite as display 0
             // before that index is shown.
             a->getBone("leg")->addDisplay(a->getBone("arm")->getBoneData()->getDisplayData(0), 0);
             a->getBone("leg")->changeDisplayWithIndex(0, true);
         }
     },
     24},
    {"a reparented and a removed bone", "posed", 90,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         if (i == 14) {
             // The hand moves from the arm to the leg in mid-movement, so its world must follow
             // another parent from this frame on.
             a->changeBoneParent(a->getBone("hand"), "leg");
         }
         if (i == 45) {
             // From here getBone("tail") gives null and the trace holds the gap mark in its place.
             a->removeBone(a->getBone("tail"), false);
         }
         if (i == 60) {
             // Sets node transforms directly, beside what the tweens write.
             a->getBone("root")->setPosition(3, -2);
             a->getBone("leg")->setRotation(30);
         }
     },
     22},
    {"a bone transform set dirty and the armature moved", "posed", 60,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         if (i == 20) {
             // Marks the transform as changed without changing a value.
             a->getBone("arm")->setTransformDirty(true);
         }
         if (i == 30) {
             a->setPosition(15, 4);
             a->setScale(1.5f);
         }
     },
     24},
    {"a rest that is not the identity", "rested", 90, [](Armature* a, int i) { playAt(a, i, 0, "walk"); }, 28},
    // The rest is the data's, shared by every armature made from it: written with no call the
    // block sees.
    {"a rest changed while it plays", "posed", 60,
     [](Armature* a, int i) {
         BoneData* rest = a->getBone("arm")->getBoneData();
         if (i == 0) {
             // The data outlives a play, and the first of the two leaves the rest set at frame 20.
             // Without this reset to no offset, no skew and unit scale, the second play would
             // begin from another pose.
             setRest(rest, 0, 0, 0, 0, 1, 1);
         }
         playAt(a, i, 0, "walk");
         if (i == 20) {
             setRest(rest, 4, 1.5f, 0.3f, -0.2f, 0.8f, 1.25f);
         }
     },
     22},
    {"a tree of thirty bones", "tree", 200, [](Armature* a, int i) { playAt(a, i, 0, "swing"); }, 190},
    {"a bone a script moves every frame", "tree", 90,
     [](Armature* a, int i) {
         playAt(a, i, 0, "swing");
         // The position changes before each update, so the block is disturbed in every frame and
         // few held frames can be asked for.
         a->getBone("b3")->setPosition(0.25f * static_cast<float>(i), 1);
     },
     5},
    {"a nested armature", "nest", 80,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         if (i == 0) {
             // The display must be shown before the inner armature is asked for; the check below
             // covers a tail without one.
             a->getBone("tail")->changeDisplayWithIndex(0, true);
             if (Armature* inner = a->getBone("tail")->getChildArmature()) {
                 inner->getAnimation()->play("walk");
             }
         }
     },
     0},
    {"a tween made for a bone by hand", "posed", 50,
     [](Armature* a, int i) {
         playAt(a, i, 0, "walk");
         // Static because the step is called anew for each frame and the tween has to last from
         // frame 10 to 30. Setting it back to null leaves nothing over for the second play.
         static Tween* extra = nullptr;
         if (i == 10) {
             extra = Tween::create(a->getBone("leg"));
             // Balanced by the release at frame 30, which the scene's 50 frames are long enough to
             // reach.
             extra->retain();
             extra->play(a->getAnimation()->getAnimationData()->getMovement("spin")->getMovementBoneData("root"), 0, 33,
                         1, 0);
         }
         // Frames 11 to 29 update the extra tween by hand ahead of the armature's own update, so
         // two tweens work on the leg.
         if (i > 10 && i < 30) {
             extra->update(kFrame);
         }
         if (i == 30) {
             extra->release();
             extra = nullptr;
         }
     },
     3},
};

// Writes 21 words for a bone without a shown node: 16 of the world matrix, the dirty flag, two
// floats and two flags of its tween. A shown node adds 18: colour, opacity and 16 of its
// transform. A missing bone takes one word. These sizes help to trace a differing entry back to
// its bone.
void recordBones(const Armature* armature, Trace& trace) {
    for (const std::string& name : boneNames()) {
        Bone* bone = armature->getBone(name);
        if (bone == nullptr) {
            trace.push_back(0xdeadu);
            continue;
        }
        const mirel2d::Mat4 world = bone->getNodeToArmatureTransform();
        for (float entry : world.m) {
            recordFloat(trace, entry);
        }
        trace.push_back(bone->isTransformDirty() ? 1u : 0u);
        const Tween* tween = bone->getTween();
        recordFloat(trace, tween->currentFrame);
        recordFloat(trace, tween->getCurrentPercent());
        trace.push_back(static_cast<uint32_t>(tween->loopType));
        trace.push_back(tween->isComplete() ? 1u : 0u);
        if (mirel2d::Node* shown = bone->getDisplayRenderNode()) {
            const mirel2d::Color3B colour = shown->getColor();
            // Packs the three channels into one word: 200, 90, 0 becomes 0xc85a00.
            trace.push_back(static_cast<uint32_t>(colour.r << 16 | colour.g << 8 | colour.b));
            trace.push_back(shown->getOpacity());
            for (float entry : shown->getNodeToParentTransform().m) {
                recordFloat(trace, entry);
            }
        }
    }
}

// Reads the data that cannot be recorded in each frame, because taking the world info puts the
// armature on the per-object update. It must therefore run after the last frame.
void recordTaken(const Armature* armature, Trace& trace) {
    for (const std::string& name : boneNames()) {
        Bone* bone = armature->getBone(name);
        if (bone == nullptr) {
            continue;
        }
        // The casts give both pointers the common base type that one initializer list needs.
        for (const BaseData* data :
             {static_cast<const BaseData*>(bone->getTweenData()), static_cast<const BaseData*>(bone->getWorldInfo())}) {
            for (float value :
                 {data->x, data->y, data->skewX, data->skewY, data->scaleX, data->scaleY, data->extraTurns}) {
                recordFloat(trace, value);
            }
            for (int value : {data->zOrder, data->a, data->r, data->g, data->b, data->hasColor ? 1 : 0}) {
                trace.push_back(static_cast<uint32_t>(value));
            }
        }
    }
}

// Every frame's state of the scene, played on the dense block or, when perObject, with every
// bone's world info taken first, which keeps the armature on the per-object update.
Trace play(const Scene& scene, bool perObject, int& held) {
    Armature* armature = Armature::create(scene.armature);
    EXPECT_NE(armature, nullptr);
    if (armature == nullptr) {
        return {};
    }
    // Held for the whole run and released at its end, so the armature stays alive through the
    // updates and the listeners' calls.
    armature->retain();
    if (perObject) {
        for (const auto& entry : armature->getBoneDic()) {
            entry.second->getWorldInfo();
        }
    }
    Trace trace;
    heard().clear();
    held = 0;
    for (int i = 0; i < scene.frames; ++i) {
        // The order matters: the step disturbs the armature, the update reacts, and only then is
        // the state recorded. Counting after the update credits the block only if it still holds
        // the armature once the step's change has been dealt with.
        scene.step(armature, i);
        armature->update(kFrame);
        held += armature->playsOnPoseBlock() ? 1 : 0;
        recordBones(armature, trace);
    }
    recordTaken(armature, trace);
    // The listeners' words go last, so the per-frame entries keep their positions.
    trace.insert(trace.end(), heard().begin(), heard().end());
    armature->release();
    return trace;
}

class ArmaturePoseTest : public ::testing::TestWithParam<Scene> {
protected:
    // A new scope for each scene: the data is registered anew, and changes made by one scene do
    // not reach another.
    ArmatureScope scope;
};

// The block computes what the per-object update does, bit for bit, whatever happens between
// frames.
TEST_P(ArmaturePoseTest, PlaysAsThePerObjectUpdate) {
    registerSkeleton(scope);
    const Scene& scene = GetParam();
    int heldByBlock = 0;
    int heldPerObject = 0;
    const Trace fast = play(scene, false, heldByBlock);
    const Trace reference = play(scene, true, heldPerObject);
    // Without this check the block might be compared with itself. The next one guards the other
    // side, that the fast run really used the block.
    EXPECT_EQ(heldPerObject, 0);
    EXPECT_GE(heldByBlock, scene.heldAtLeast);
    if (scene.heldAtLeast == 0) {
        EXPECT_EQ(heldByBlock, 0);
    }
    // Fatal because the loop indexes both traces by one length. A bone or shown node present in
    // one run alone also changes the length.
    ASSERT_EQ(fast.size(), reference.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        // Stops at the first difference, since later entries often differ as a result of it.
        ASSERT_EQ(fast[i], reference[i]) << "entry " << i;
    }
}

// The shared world computation as the per-object update gave it before the block: the tree's
// worlds after 37 frames of its loop, recorded from that update's code.
TEST(ArmaturePoseWorlds, AsThePerObjectUpdateGaveThem) {
    ArmatureScope scope;
    registerSkeleton(scope);
    Armature* armature = Armature::create("tree");
    ASSERT_NE(armature, nullptr);
    armature->retain();
    armature->getAnimation()->play("swing");
    for (int i = 0; i < 37; ++i) {
        armature->update(kFrame);
    }
    // Makes sure that the recorded values are compared with the block's results.
    EXPECT_TRUE(armature->playsOnPoseBlock());
    // The three bones lie on one chain, at the bottom, one above it and at the root, so an error
    // in passing worlds down shows where it begins. Entries 12 and 13 are the translation; b0 has
    // y 0 because its keys move x alone. The words depend on the keys of "swing", so changing
    // those in registerSkeleton() means recording them again.
    const struct {
        const char* bone;
        uint32_t world[16];
    } expected[] = {
        {"b29",
         {0xbf664331, 0xbedfbe21, 0, 0, 0x3edfbe21, 0xbf664331, 0, 0, 0, 0, 0x3f800000, 0, 0x422d1600, 0xc2b9e774, 0,
          0x3f800000}},
        {"b14",
         {0xbee65b4b, 0xbf64a051, 0, 0, 0x3f64a051, 0xbee65b4b, 0, 0, 0, 0, 0x3f800000, 0, 0x426f00e6, 0xc270f6a0, 0,
          0x3f800000}},
        {"b0",
         {0x3f638a3a, 0xbeea9e95, 0, 0, 0x3eea9e95, 0x3f638a3a, 0, 0, 0, 0, 0x3f800000, 0, 0x41b105b1, 0, 0,
          0x3f800000}},
    };
    for (const auto& bone : expected) {
        const mirel2d::Mat4 world = armature->getBone(bone.bone)->getNodeToArmatureTransform();
        for (int i = 0; i < 16; ++i) {
            // Not fatal, so that a failure lists all the differing entries of the three matrices.
            EXPECT_EQ(std::bit_cast<uint32_t>(world.m[i]), bone.world[i]) << bone.bone << " entry " << i;
        }
    }
    armature->release();
}

// A bone moved before every update lets the block go each time: the armature waits on the
// per-object update between builds rather than building the block every frame.
TEST(ArmaturePoseHoldOff, ABoneMovedEveryFrameDoesNotRebuildEveryFrame) {
    ArmatureScope scope;
    registerSkeleton(scope);
    Armature* armature = Armature::create("tree");
    ASSERT_NE(armature, nullptr);
    armature->retain();
    armature->getAnimation()->play("swing");
    constexpr int kFrames = 90;
    int builds = 0;
    for (int i = 0; i < kFrames; ++i) {
        // The x value differs in each frame, so the call is a real change and not a repeated
        // position.
        armature->getBone("b3")->setPosition(0.25f * static_cast<float>(i), 1);
        armature->update(kFrame);
        // Each move lets the block go, so a frame that ends on the block stands for one new build.
        builds += armature->playsOnPoseBlock() ? 1 : 0;
    }
    // At least two builds show that the armature tries again after losing the block; at most 90 /
    // 6 = 15 show that it waits in between.
    EXPECT_GE(builds, 2);
    EXPECT_LE(builds, kFrames / 6);
    armature->release();
}

// Test names may hold only letters, digits and underscores, so other characters are replaced:
// "gotoAndPlay mid-movement" becomes gotoAndPlay_mid_movement. Scene names must still differ after
// that.
INSTANTIATE_TEST_SUITE_P(Scenes, ArmaturePoseTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != 0; ++c) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can have.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace mirelstudio
