#pragma once

#include <string>

#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"

namespace mirelbuilder {

// Shows a sprite frame on its target when it fires; a target that is no sprite is left alone.
class CCBSetSpriteFrame : public mirel2d::ActionInstant {
public:
    static CCBSetSpriteFrame* create(mirel2d::SpriteFrame* frame);
    ~CCBSetSpriteFrame() override;
    size_t GetMemSize() const override { return sizeof(CCBSetSpriteFrame); }
    bool initWithSpriteFrame(mirel2d::SpriteFrame* frame);

    void update(float t) override;
    CCBSetSpriteFrame* reverse() const override { return clone(); }
    CCBSetSpriteFrame* clone() const override { return create(spriteFrame); }

private:
    mirel2d::SpriteFrame* spriteFrame = nullptr;
};

// A sound keyframe: it carries its file and settings and plays nothing when it fires.
class CCBSoundEffect : public mirel2d::ActionInstant {
public:
    static CCBSoundEffect* createWithSoundFile(const std::string& file, float pitch, float pan, float gain);
    size_t GetMemSize() const override { return sizeof(CCBSoundEffect) + soundFile.capacity(); }
    bool initWithSoundFile(const std::string& file, float pitch, float pan, float gain);

    CCBSoundEffect* reverse() const override { return clone(); }
    CCBSoundEffect* clone() const override { return createWithSoundFile(soundFile, pitch, pan, gain); }

    const std::string& getSoundFile() const { return soundFile; }
    float getPitch() const { return pitch; }
    float getPan() const { return pan; }
    float getGain() const { return gain; }

private:
    std::string soundFile;
    float pitch = 0.0f;
    float pan = 0.0f;
    float gain = 0.0f;
};

// Turns one angle of the target to a destination along the plain difference: no shortest way
// round, so 350 to 10 turns back through 340 degrees.
template <float (mirel2d::Node::*Get)() const, void (mirel2d::Node::*Set)(float)>
class CCBRotateAngleTo : public mirel2d::ActionInterval {
public:
    static CCBRotateAngleTo* create(float duration, float angle);
    size_t GetMemSize() const override { return sizeof(CCBRotateAngleTo); }
    bool initWithDuration(float duration, float angle);

    void startWithTarget(mirel2d::Node* target) override;
    void update(float t) override;
    CCBRotateAngleTo* reverse() const override { return nullptr; }
    CCBRotateAngleTo* clone() const override { return create(duration, destinationAngle); }

private:
    float startAngle = 0.0f;
    float destinationAngle = 0.0f;
    float diffAngle = 0.0f;
};

using CCBRotateTo = CCBRotateAngleTo<&mirel2d::Node::getRotation, &mirel2d::Node::setRotation>;
using CCBRotateXTo = CCBRotateAngleTo<&mirel2d::Node::getRotationSkewX, &mirel2d::Node::setRotationSkewX>;
using CCBRotateYTo = CCBRotateAngleTo<&mirel2d::Node::getRotationSkewY, &mirel2d::Node::setRotationSkewY>;

// Jumps: the inner action is at its start before the segment and at its end from the first update.
class CCBEaseInstant : public mirel2d::ActionEase {
public:
    static CCBEaseInstant* create(mirel2d::ActionInterval* action);
    size_t GetMemSize() const override { return sizeof(CCBEaseInstant); }

    void update(float t) override;
    CCBEaseInstant* reverse() const override { return create(inner->reverse()); }
    // The clone wraps the same inner action.
    CCBEaseInstant* clone() const override { return create(inner); }
};

}  // namespace mirelbuilder
