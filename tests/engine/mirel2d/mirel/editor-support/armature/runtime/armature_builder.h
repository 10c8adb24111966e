/*
 * Builds armature data in code, so that tests need no exported files. Keys become frames, frames
 * make tracks and tracks make movements; registerArmature() then stores bones and movements in the
 * ArmatureDataManager under one name, where Armature::create() finds them. addFrame() supplies the
 * sprite frames that displays name. An ArmatureScope held by the test drops both singletons at its
 * end.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace zubo::testing {

// One frame at the editor's 60 frames a second.
constexpr float kFrame = 1.0f / 60;

// Key frames of a track: index, x, rotation (skewX = -skewY), display index, event.
struct Key {
    // Tests fill this struct by position, as in {20, 10} for frame 20 at x 10, so a new field
    // belongs at the end. The index has no default, since each key needs one.
    int frameIndex;
    float x = 0;
    float rotation = 0;
    int displayIndex = 0;
    const char* event = "";
    int easing = 0;
};

inline mirelstudio::FrameData* makeFrame(const Key& key) {
    mirelstudio::FrameData* frame = mirelstudio::FrameData::create();
    frame->frameIndex = key.frameIndex;
    frame->x = key.x;
    // Equal and opposite skews make a plain rotation: 0.1 is stored as skewX 0.1 and skewY -0.1.
    frame->skewX = key.rotation;
    frame->skewY = -key.rotation;
    frame->displayIndex = key.displayIndex;
    frame->eventName = key.event;
    frame->tweenEasing = key.easing;
    return frame;
}

inline mirelstudio::MovementBoneData* makeTrack(const std::string& bone, std::initializer_list<Key> keys,
                                                float delay = 0) {
    mirelstudio::MovementBoneData* track = mirelstudio::MovementBoneData::create();
    track->name = bone;
    track->delay = delay;
    // Frames are added in the order given and nothing here sorts them, so the caller lists keys by
    // rising index.
    for (const Key& key : keys) {
        track->addFrameData(makeFrame(key));
    }
    return track;
}

// The blend-in length stands before the tracks, the tween length and scale after them. The track
// list may be empty: tracks whose number is known only at run time can be added to the result
// later.
inline mirelstudio::MovementData* makeMovement(const std::string& name, int duration, bool loop, int durationTo,
                                               std::initializer_list<mirelstudio::MovementBoneData*> tracks,
                                               int durationTween = 0, float scale = 1) {
    mirelstudio::MovementData* movement = mirelstudio::MovementData::create();
    movement->name = name;
    movement->duration = duration;
    movement->loop = loop;
    movement->durationTo = durationTo;
    movement->durationTween = durationTween;
    movement->scale = scale;
    for (mirelstudio::MovementBoneData* track : tracks) {
        movement->addMovementBoneData(track);
    }
    return movement;
}

// A parent is given by name. The strings are bare pointers that must live until registerArmature()
// has read them, which literals do.
struct BoneSpec {
    const char* name;
    const char* parent = "";
    std::vector<const char*> sprites = {};
};

// Registers an armature of these bones (sprite displays named after frames) and an animation of
// these movements under one name.
inline void registerArmature(const std::string& name, std::initializer_list<BoneSpec> bones,
                             std::initializer_list<mirelstudio::MovementData*> movements, float version = 1.0f) {
    mirelstudio::ArmatureData* armature = mirelstudio::ArmatureData::create();
    armature->name = name;
    armature->version = version;
    for (const BoneSpec& spec : bones) {
        mirelstudio::BoneData* bone = mirelstudio::BoneData::create();
        bone->name = spec.name;
        bone->parentName = spec.parent;
        // A display's index is its place in this list, so the first sprite is display 0.
        for (const char* sprite : spec.sprites) {
            mirelstudio::SpriteDisplayData* display = mirelstudio::SpriteDisplayData::create();
            display->displayName = sprite;
            bone->addDisplayData(display);
        }
        armature->addBoneData(bone);
    }
    mirelstudio::AnimationData* animation = mirelstudio::AnimationData::create();
    animation->name = name;
    for (mirelstudio::MovementData* movement : movements) {
        animation->addMovement(movement);
    }
    // Armature and animation are stored under the same key, which is also the name written in
    // both.
    mirelstudio::ArmatureDataManager* manager = mirelstudio::ArmatureDataManager::getInstance();
    manager->addArmatureData(name, armature);
    manager->addAnimationData(name, animation);
}

// A frame of a recorded texture under the name.
inline void addFrame(DrawingScope& scope, const std::string& name, float width, float height) {
    // The texture has whole pixels while the rectangle keeps the float size, so whole sizes are
    // needed for the two to agree.
    mirel2d::Texture2D* texture = scope.makeTexture(37, static_cast<int32_t>(width), static_cast<int32_t>(height));
    mirel2d::SpriteFrameCache::getInstance()->addSpriteFrame(
        mirel2d::SpriteFrame::createWithTexture(texture, mirel2d::Rect(0, 0, width, height)), name);
}

// A device layer, and a fresh manager and frame cache afterwards.
class ArmatureScope {
public:
    // The body runs before the drawing member is destroyed, so cached frames give up their
    // textures while the drawing scope still exists.
    ~ArmatureScope() {
        mirelstudio::ArmatureDataManager::destroyInstance();
        mirel2d::SpriteFrameCache::destroyInstance();
    }
    DrawingScope drawing;
};

}  // namespace zubo::testing
