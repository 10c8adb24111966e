/*
 * Animates visibility, opacity and colour of a node over a duration. The start of an action
 * records what the node looks like at that moment, and each update computes the new value from
 * that record and the time, not from the previous update, so rounding does not build up. The fades
 * and tints share one channel formula. A fade made by reverse looks up its end value in the action
 * it came from, and does so only when it starts.
 */
#include "engine/mirel2d/mirel/actions/action_fade_tint.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

namespace {

// Computed in float, truncated toward zero, low 8 bits kept.
uint8_t channelAt(float from, float delta, float t) {
    // The step through int32_t matters: converting an out-of-range float straight to uint8_t is
    // undefined, while narrowing an integer wraps. From 0 with delta 255 at t 0.5, 127.5 becomes
    // 127; from 250 with delta 10 at t 1, 260 becomes 4.
    return static_cast<uint8_t>(static_cast<int32_t>(delta * t + from));
}

}  // namespace

Blink* Blink::create(float duration, int32_t blinks) {
    return autoreleasedIfInitialised(new (std::nothrow) Blink(),
                                     [&](Blink* made) { return made->initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float seconds, int32_t blinks) {
    // Refused before the base is initialised, so a failed call changes nothing.
    if (blinks < 0) {
        return false;
    }
    ActionInterval::initWithDuration(seconds);
    times = blinks;
    return true;
}

void Blink::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    startVisible = node->isVisible();
}

void Blink::update(float t) {
    // The last update comes when the action is done; the stop then restores the visibility.
    if (target == nullptr || isDone()) {
        return;
    }
    // Each blink takes one slice, hidden in its first half and visible in its second. With 2
    // blinks the slice is 0.5: t 0.3 leaves 0.3, above 0.25, so visible; t 0.6 leaves 0.1, so
    // hidden.
    float slice = 1.0f / static_cast<float>(times);
    float m = std::fmod(t, slice);
    target->setVisible(m > slice * 0.5f);
}

// The visibility is restored before the base stop because the restore needs the target.
void Blink::stop() {
    if (target != nullptr) {
        target->setVisible(startVisible);
    }
    ActionInterval::stop();
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleasedIfInitialised(new (std::nothrow) FadeTo(),
                                     [&](FadeTo* made) { return made->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float seconds, uint8_t opacity) {
    ActionInterval::initWithDuration(seconds);
    toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    if (node != nullptr) {
        fromOpacity = node->getOpacity();
    }
}

void FadeTo::update(float t) {
    if (target != nullptr) {
        // The subtraction is done in int, so fading down works: from 200 to 50 the delta is -150,
        // and t 0.5 gives 125.
        target->setOpacity(channelAt(fromOpacity, static_cast<float>(toOpacity - fromOpacity), t));
    }
}

FadeBackable::~FadeBackable() { setReverseAction(nullptr); }

void FadeBackable::setReverseAction(FadeTo* action) { replaceRetained(&reverseAction, action); }

// The end value is read now and not when the link is made, since the other action learns its
// starting opacity only when it starts. If a FadeIn started at 100, its reverse ends at 100
// instead of 0. Without a link, as in a clone, the default applies.
void FadeBackable::startWithTarget(Node* node) {
    toOpacity = reverseAction != nullptr ? reverseAction->fromOpacity : defaultOpacity;
    FadeTo::startWithTarget(node);
}

FadeIn* FadeIn::create(float duration) {
    return autoreleasedIfInitialised(new (std::nothrow) FadeIn(),
                                     [&](FadeIn* made) { return made->initWithDuration(duration, 255); });
}

FadeTo* FadeIn::reverse() const {
    FadeOut* back = FadeOut::create(duration);
    if (back != nullptr) {
        // The cast is needed because the link retains this action. It runs one way, from the
        // reverse to its origin, so the two do not keep each other alive.
        back->setReverseAction(const_cast<FadeIn*>(this));
    }
    return back;
}

FadeOut* FadeOut::create(float duration) {
    return autoreleasedIfInitialised(new (std::nothrow) FadeOut(),
                                     [&](FadeOut* made) { return made->initWithDuration(duration, 0); });
}

FadeTo* FadeOut::reverse() const {
    FadeIn* back = FadeIn::create(duration);
    if (back != nullptr) {
        back->setReverseAction(const_cast<FadeOut*>(this));
    }
    return back;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleasedIfInitialised(new (std::nothrow) TintTo(),
                                     [&](TintTo* made) { return made->initWithDuration(duration, color); });
}

bool TintTo::initWithDuration(float seconds, const Color3B& color) {
    ActionInterval::initWithDuration(seconds);
    to = color;
    return true;
}

void TintTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    if (node != nullptr) {
        from = node->getColor();
    }
}

void TintTo::update(float t) {
    if (target == nullptr) {
        return;
    }
    auto channel = [t](uint8_t start, uint8_t end) { return channelAt(start, static_cast<float>(end - start), t); };
    target->setColor(Color3B(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return autoreleasedIfInitialised(new (std::nothrow) TintBy(), [&](TintBy* made) {
        return made->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    });
}

bool TintBy::initWithDuration(float seconds, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    ActionInterval::initWithDuration(seconds);
    deltaR = deltaRed;
    deltaG = deltaGreen;
    deltaB = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    if (node != nullptr) {
        const Color3B& color = node->getColor();
        // The channels are widened to int16_t, the type of the deltas.
        fromR = color.r;
        fromG = color.g;
        fromB = color.b;
    }
}

// Negation promotes to int, hence the casts. Wrapping undoes itself: 200 with delta 100 ends at
// 300, stored as 44, and the reverse takes 44 to -56, stored as 200.
TintBy* TintBy::reverse() const {
    return create(duration, static_cast<int16_t>(-deltaR), static_cast<int16_t>(-deltaG),
                  static_cast<int16_t>(-deltaB));
}

void TintBy::update(float t) {
    if (target != nullptr) {
        target->setColor(
            Color3B(channelAt(fromR, deltaR, t), channelAt(fromG, deltaG, t), channelAt(fromB, deltaB, t)));
    }
}

}  // namespace mirel2d
