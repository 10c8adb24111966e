/*
 * Changes a node in a single update: its visibility, flip, position or parent, or calls a
 * function. step ignores the frame time and passes 1 to update, which does the work on the target,
 * so startWithTarget has to come first. Clones and reverses are new actions built through create.
 */
#include "engine/mirel2d/mirel/actions/action_instant.h"

#include <new>

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d {

namespace {

// Scripts may run the flips on any node: one of another kind is left alone.
Sprite* spriteToFlip(Node* node, const char* action) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    // A null node also yields null but is not logged; just a real node of another kind is worth a
    // message.
    if (sprite == nullptr && node != nullptr) {
        logWithLevel(0, "%s: the target %p is not a Sprite; nothing is flipped", action, static_cast<void*>(node));
    }
    return sprite;
}

// For actions without parameters: there is nothing to set up, so the initialiser accepts whatever
// was allocated.
template <typename T>
T* madeInstant(T* action) {
    return autoreleasedIfInitialised(action, [](T*) { return true; });
}

}  // namespace

void ActionInstant::step(float) { update(1.0f); }

Show* Show::create() { return madeInstant(new (std::nothrow) Show()); }

void Show::update(float) { target->setVisible(true); }

ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return madeInstant(new (std::nothrow) Hide()); }

void Hide::update(float) { target->setVisible(false); }

ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return madeInstant(new (std::nothrow) ToggleVisibility()); }

// The state is read when the action runs, not when it is created, so a second toggle undoes the
// first and can serve as the reverse.
void ToggleVisibility::update(float) { target->setVisible(!target->isVisible()); }

RemoveSelf* RemoveSelf::create(bool needCleanup) {
    return autoreleasedIfInitialised(new (std::nothrow) RemoveSelf(), [needCleanup](RemoveSelf* action) {
        action->needCleanup = needCleanup;
        return true;
    });
}

// Nothing of this action is touched after the call, which with clean-up can stop the sequence that
// holds it.
void RemoveSelf::update(float) { target->removeFromParentAndCleanup(needCleanup); }

FlipX* FlipX::create(bool x) {
    return autoreleasedIfInitialised(new (std::nothrow) FlipX(), [x](FlipX* action) {
        action->flipX = x;
        return true;
    });
}

void FlipX::startWithTarget(Node* node) {
    ActionInstant::startWithTarget(node);
    // Called for its message alone; update repeats the cast and skips a node that is not a sprite.
    spriteToFlip(node, "FlipX");
}

void FlipX::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        sprite->setFlippedX(flipX);
    }
}

FlipY* FlipY::create(bool y) {
    return autoreleasedIfInitialised(new (std::nothrow) FlipY(), [y](FlipY* action) {
        action->flipY = y;
        return true;
    });
}

void FlipY::startWithTarget(Node* node) {
    ActionInstant::startWithTarget(node);
    spriteToFlip(node, "FlipY");
}

void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        sprite->setFlippedY(flipY);
    }
}

Place* Place::create(const Vec2& position) {
    return autoreleasedIfInitialised(new (std::nothrow) Place(), [&position](Place* action) {
        action->position = position;
        return true;
    });
}

void Place::update(float) { target->setPosition(position); }

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return autoreleasedIfInitialised(new (std::nothrow) CallFunc(), [&function](CallFunc* action) {
        action->function = function;
        return true;
    });
}

CallFunc::~CallFunc() { setTargetCallback(nullptr); }

// Goes through the virtual execute, so CallFuncN changes the call without overriding update.
void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
    // Calling an empty std::function would throw.
    if (function) {
        function();
    }
}

CallFunc* CallFunc::clone() const {
    // With a target callback set, the copy carries that callback and an empty function, so its
    // execute calls nothing. reverse goes through here too.
    CallFunc* copy = create(targetCallback != nullptr ? std::function<void()>() : function);
    if (copy != nullptr) {
        copy->setTargetCallback(targetCallback);
    }
    return copy;
}

void CallFunc::setTargetCallback(Ref* callback) { replaceRetained(&targetCallback, callback); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return autoreleasedIfInitialised(new (std::nothrow) CallFuncN(), [&function](CallFuncN* action) {
        action->nodeFunction = function;
        return true;
    });
}

void CallFuncN::execute() {
    if (nodeFunction) {
        nodeFunction(target);
    }
}

CallFuncN* CallFuncN::clone() const {
    // Chooses as CallFunc::clone does, but over nodeFunction; the base class's own function stays
    // empty in a CallFuncN.
    CallFuncN* copy = create(targetCallback != nullptr ? std::function<void(Node*)>() : nodeFunction);
    if (copy != nullptr) {
        copy->setTargetCallback(targetCallback);
    }
    return copy;
}

}  // namespace mirel2d
