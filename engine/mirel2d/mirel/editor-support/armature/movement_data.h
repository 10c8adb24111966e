#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"

// The movements of an animation: per-bone tracks of key frames. The player writes a track's
// duration on every play; nothing else changes once the reader attached an object to its parent.
namespace mirelstudio {

// The easing kind that defers to the enclosing movement's.
constexpr int TWEEN_EASING_MAX = 10000;

class FrameData : public BaseData {
public:
    static FrameData* create();
    size_t GetMemSize() const override;

    // The frame index and the names are not copied.
    void copy(const BaseData* baseData) override;

    int frameIndex = 0;
    int duration = 1;
    int tweenEasing = 0;
    int easingParamCount = 0;
    std::unique_ptr<float[]> easingParams;
    bool isTween = true;
    int displayIndex = 0;
    mirel2d::BlendFunc blendFunc = mirel2d::BlendFunc::ALPHA_PREMULTIPLIED;
    std::string eventName;
    std::string movementName;
    std::string soundName;
    std::string soundEffectName;
};

// One bone's track in one movement, its frames ordered by frame index.
class MovementBoneData : public mirel2d::Ref {
public:
    static MovementBoneData* create();
    size_t GetMemSize() const override;
    virtual bool init() { return true; }

    void addFrameData(FrameData* frameData) { frames.pushBack(frameData); }
    FrameData* getFrameData(int index) { return frames.at(static_cast<size_t>(index)); }

    float delay = 0;
    float scale = 1.0f;
    float duration = 0;
    std::string name;
    mirel2d::Vector<FrameData*> frames;
};

class MovementData : public mirel2d::Ref {
public:
    static MovementData* create();

    void addMovementBoneData(MovementBoneData* movBoneData) { boneMovements.insert(movBoneData->name, movBoneData); }
    MovementBoneData* getMovementBoneData(const std::string& boneName) { return boneMovements.at(boneName); }

    std::string name;
    int duration = 0;
    float scale = 1.0f;
    int durationTo = 0;
    // Frames one loop lasts when played; 0 takes the duration.
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    mirel2d::Map<std::string, MovementBoneData*> boneMovements;
};

class AnimationData : public mirel2d::Ref {
public:
    static AnimationData* create();

    // A repeated name is listed twice while the map keeps the last movement.
    void addMovement(MovementData* movData);
    MovementData* getMovement(const std::string& movementName) { return movements.at(movementName); }
    ssize_t getMovementCount() const { return static_cast<ssize_t>(movements.size()); }

    std::string name;
    mirel2d::Map<std::string, MovementData*> movements;
    // The player's movement indexes refer to this list.
    std::vector<std::string> movementNames;
};

}  // namespace mirelstudio
