#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/clonable.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {

class Node;
class SpriteFrame;
class Texture2D;

// One frame of a frame animation: a sprite frame (retained), its length in delay units and the
// user information sent with the frame-displayed event.
class AnimationFrame : public Ref, public Clonable {
public:
    // What the "CCAnimationFrameDisplayedNotification" event carries as its user data.
    struct DisplayedEventInfo {
        Node* target = nullptr;
        const ValueMap* userInfo = nullptr;
    };

    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    ~AnimationFrame() override;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    SpriteFrame* getSpriteFrame() const { return spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return delayUnits; }
    void setDelayUnits(float units) { delayUnits = units; }
    const ValueMap& getUserInfo() const { return userInfo; }
    void setUserInfo(const ValueMap& info) { userInfo = info; }
    // Clones the sprite frame too.
    AnimationFrame* clone() const override;

private:
    AnimationFrame() = default;

    SpriteFrame* spriteFrame = nullptr;
    float delayUnits = 0.0f;
    ValueMap userInfo;
};

// An ordered list of animation frames, the length of one delay unit in seconds, how many times
// the frames play and whether the sprite's own frame comes back at the end.
class Animation : public Ref, public Clonable {
public:
    static Animation* create();
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, uint32_t loops = 1);
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             uint32_t loops = 1);

    ~Animation() override;
    bool init();
    bool initFromAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, uint32_t loops);
    bool initFromSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, uint32_t loops);
    // A frame of one delay unit.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture through the director's texture cache; nothing when it cannot be loaded.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    // One loop, in seconds.
    float getDuration() const { return totalDelayUnits * delayPerUnit; }
    float getDelayPerUnit() const { return delayPerUnit; }
    void setDelayPerUnit(float seconds) { delayPerUnit = seconds; }
    // Only the initialisations and addSpriteFrame add to it.
    float getTotalDelayUnits() const { return totalDelayUnits; }
    const Vector<AnimationFrame*>& getFrames() const { return frames; }
    void setFrames(const Vector<AnimationFrame*>& list) { frames = list; }
    uint32_t getLoops() const { return loops; }
    void setLoops(uint32_t count) { loops = count; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame = restore; }
    // Shares the frame objects.
    Animation* clone() const override;

private:
    Animation() = default;

    float totalDelayUnits = 0.0f;
    float delayPerUnit = 0.0f;
    Vector<AnimationFrame*> frames;
    bool restoreOriginalFrame = false;
    uint32_t loops = 0;
};

}  // namespace mirel2d
