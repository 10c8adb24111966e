/*
 * Implements timeline actions that show a sprite frame, carry sound settings, turn one angle of a
 * node, or jump an inner action to its end. Each factory allocates without throwing and leaves
 * initialising and autoreleasing to a shared helper. The angle action is a template over a getter
 * and setter pair, with its bodies kept here.
 */
#include "engine/mirel2d/mirel/mirelbuilder/ccb_actions.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirelbuilder {

CCBSetSpriteFrame* CCBSetSpriteFrame::create(mirel2d::SpriteFrame* frame) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) CCBSetSpriteFrame(), [frame](CCBSetSpriteFrame* made) {
        return made->initWithSpriteFrame(frame);
    });
}

// Gives back the reference taken in initWithSpriteFrame.
CCBSetSpriteFrame::~CCBSetSpriteFrame() { mirel2d::replaceRetained<mirel2d::SpriteFrame>(&spriteFrame, nullptr); }

bool CCBSetSpriteFrame::initWithSpriteFrame(mirel2d::SpriteFrame* frame) {
    // The frame stays retained for the action's lifetime; initialising again swaps it.
    mirel2d::replaceRetained(&spriteFrame, frame);
    return true;
}

// Progress is ignored: each call sets the same frame.
void CCBSetSpriteFrame::update(float) {
    if (auto* sprite = dynamic_cast<mirel2d::Sprite*>(target)) {
        sprite->setSpriteFrame(spriteFrame);
    }
}

CCBSoundEffect* CCBSoundEffect::createWithSoundFile(const std::string& file, float pitch, float pan, float gain) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) CCBSoundEffect(), [&](CCBSoundEffect* made) {
        return made->initWithSoundFile(file, pitch, pan, gain);
    });
}

bool CCBSoundEffect::initWithSoundFile(const std::string& file, float pitchValue, float panValue, float gainValue) {
    soundFile = file;
    pitch = pitchValue;
    pan = panValue;
    gain = gainValue;
    return true;
}

template <float (mirel2d::Node::*Get)() const, void (mirel2d::Node::*Set)(float)>
CCBRotateAngleTo<Get, Set>* CCBRotateAngleTo<Get, Set>::create(float duration, float angle) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) CCBRotateAngleTo(), [=](CCBRotateAngleTo* made) {
        return made->initWithDuration(duration, angle);
    });
}

template <float (mirel2d::Node::*Get)() const, void (mirel2d::Node::*Set)(float)>
bool CCBRotateAngleTo<Get, Set>::initWithDuration(float duration, float angle) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    destinationAngle = angle;
    return true;
}

template <float (mirel2d::Node::*Get)() const, void (mirel2d::Node::*Set)(float)>
void CCBRotateAngleTo<Get, Set>::startWithTarget(mirel2d::Node* node) {
    ActionInterval::startWithTarget(node);
    // Read when the action starts, not when it is made, so one action can run again from wherever
    // the node is by then.
    startAngle = (node->*Get)();
    // From 30 to 90 the difference is 60, so update(0.25) sets 45.
    diffAngle = destinationAngle - startAngle;
}

template <float (mirel2d::Node::*Get)() const, void (mirel2d::Node::*Set)(float)>
void CCBRotateAngleTo<Get, Set>::update(float t) {
    (target->*Set)(startAngle + diffAngle * t);
}

// The template bodies are visible only in this source, so other sources can link just the pairs
// instantiated here; a new pair needs its own line.
template class CCBRotateAngleTo<&mirel2d::Node::getRotation, &mirel2d::Node::setRotation>;
template class CCBRotateAngleTo<&mirel2d::Node::getRotationSkewX, &mirel2d::Node::setRotationSkewX>;
template class CCBRotateAngleTo<&mirel2d::Node::getRotationSkewY, &mirel2d::Node::setRotationSkewY>;

CCBEaseInstant* CCBEaseInstant::create(mirel2d::ActionInterval* action) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) CCBEaseInstant(),
                                              [action](CCBEaseInstant* made) { return made->initWithAction(action); });
}

// The boundary is below zero, not at it: -0.1 gives the inner action 0, while 0 already gives it
// 1.
void CCBEaseInstant::update(float t) { inner->update(t < 0.0f ? 0.0f : 1.0f); }

}  // namespace mirelbuilder
